#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <litehtml/litehtml.h>

#include "engine/base/math.h"
#include "platform/web/page_font.h"

using cairo_surface_t = struct _cairo_surface;

namespace grelo::platform {

class PageFetcher;

/// Gives litehtml its fonts, pictures and style sheets, and draws for it. Only the page's own source includes this.
class HtmlHost final : public litehtml::document_container {
public:
    HtmlHost(std::string address, PageFetcher& fetcher) : address_(std::move(address)), fetcher_(fetcher) {}
    virtual ~HtmlHost() = default;

    /// Whatever litehtml draws inside `draw` goes to the canvas.
    void drawOn(Canvas& canvas, const std::function<void()>& draw);
    /// `base` is that of a style sheet; without one the page's own applies.
    std::optional<std::string> resolve(const char* reference, const char* base) const;

    void beginParse();
    /// Whether the last parse asked for a style sheet that had not arrived.
    bool missedStyleSheet() const { return missedStyleSheet_; }

    Vec2 viewSize{};

private:
    using Token = litehtml::uint_ptr;
    using Surface = std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)>;

    Token create_font(const char* face, int size, int weight, litehtml::font_style style, unsigned decoration,
                      litehtml::font_metrics* metrics) override;
    void delete_font(Token font) override { fonts_.erase(font); }
    int text_width(const char* text, Token font) override;
    void split_text(const char* text, const std::function<void(const char*)>& onWord,
                    const std::function<void(const char*)>& onSpace) override;
    int pt_to_px(int points) const override { return points * 4 / 3; }
    int get_default_font_size() const override;
    const char* get_default_font_name() const override { return "sans-serif"; }

    void draw_text(Token, const char* text, Token font, litehtml::web_color color,
                   const litehtml::position& place) override;
    void draw_list_marker(Token, const litehtml::list_marker& marker) override;
    void draw_background(Token, const litehtml::background_paint& background) override;
    void draw_borders(Token, const litehtml::borders& borders, const litehtml::position& place, bool) override;
    void set_clip(const litehtml::position& place, const litehtml::border_radiuses& radii, bool, bool) override;
    void del_clip() override;

    litehtml::element::ptr create_element(const char* tag, const litehtml::string_map&,
                                          const std::shared_ptr<litehtml::document>& document) override;
    void load_image(const char* source, const char* base, bool) override { picture(source, base); }
    void get_image_size(const char* source, const char* base, litehtml::size& size) override;
    void import_css(std::string& text, const std::string& reference, std::string& base) override;
    void set_base_url(const char* base) override;
    void get_client_rect(litehtml::position& client) const override;
    void get_media_features(litehtml::media_features& media) const override;
    void get_language(std::string& language, std::string& culture) const override;

    // A page has no window title or cursor here, and the view finds its links by itself.
    void set_caption(const char*) override {}
    void set_cursor(const char*) override {}
    void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
    void on_anchor_click(const char*, const litehtml::element::ptr&) override {}
    void transform_text(std::string&, litehtml::text_transform) override {}

    /// Null until it has arrived, and for what is no PNG.
    cairo_surface_t* picture(const char* source, const char* base);

    std::string address_;
    PageFetcher& fetcher_;
    Canvas* canvas_ = nullptr;
    Token lastFont_ = 0;
    std::map<Token, PageFont> fonts_;
    std::map<std::string, Surface> pictures_;
    std::set<std::string> styleSheets_;
    bool missedStyleSheet_ = false;
};

} // namespace grelo::platform
