#include "platform/desktop/clipboard_sharing.h"

#include "platform/clipboard.h"
#include "platform/overlay/toast.h"
#include "platform/texts.h"

namespace grelo::platform {

void ClipboardSharing::post(const SharedPost& post) {
    clipboard().setText(post.url.empty() ? post.text : post.text + ' ' + post.url);
    showToast(texts::postCopied);
}

} // namespace grelo::platform
