#pragma once

/// What the device itself says. The game's own texts are in its message catalogue.
namespace grelo::platform::texts {

inline constexpr const char* done = "完成";
inline constexpr const char* cancel = "取消";
inline constexpr const char* enterText = "請輸入文字";
inline constexpr const char* enterNumber = "請輸入數字";
inline constexpr const char* pageLoading = "載入中…";
inline constexpr const char* pageFailed = "無法顯示這個頁面，請稍後再試。";
inline constexpr const char* postCopied = "分享內容已複製到剪貼簿，貼上就能分享囉！";
inline constexpr const char* sandboxStore = "測試商店";
inline constexpr const char* sandboxPrice = "測試免費";
inline constexpr const char* sandboxPurchase = "這是測試商店，不會收取任何費用。";

} // namespace grelo::platform::texts
