/*
 * Holds two pairs of HTML fragments, and each header leaves open exactly the tags that the footer
 * of its own pair closes. The pairs do not mix: the plain header also opens a div, which the
 * notice footer would leave unclosed.
 */
#pragma once

/// The frames around documents shown in the web view: a page is header + content + footer.
namespace grelo::AppDefine {

// The div of class "outer" gives the content its dotted border and padding; the first style rule
// turns off long-press menus and text selection.
inline constexpr const char* WEBVIEW_HEADER =
    R"(<!DOCTYPE html><html><head><meta http-equiv="content-type" content="text/html; charset=UTF-8">)"
    R"(<meta name="format-detection" content="telephone=no"/>)"
    R"(<meta name="viewport" content="initial-scale=1, user-scalable=no"/>)"
    R"(<style type="text/css">* { -webkit-touch-callout: none; -webkit-user-select: none; } )"
    R"(body{ font-size: small; background-color:#FFF9D1; } .outer{ border: 4px #FFcc99 dotted; padding: 8px; })"
    R"(</style><title>Pavrel</title></head><body><div class="outer">)";
inline constexpr const char* WEBVIEW_FOODER = "</div></body></html>";

// Zero margins let the content reach the edges, and top alignment removes the gap that inline
// images otherwise leave below them.
inline constexpr const char* WEBVIEW_HEADER_NOTICE =
    R"(<!DOCTYPE html><html><head><meta http-equiv="content-type" content="text/html; charset=UTF-8">)"
    R"(<meta name="format-detection" content="telephone=no"/>)"
    R"(<meta name="viewport" content="initial-scale=1, user-scalable=no"/>)"
    R"(<style type="text/css">* { -webkit-touch-callout: none; -webkit-user-select: none; margin: 0; padding: 0; } )"
    R"(body{ font-size: small; background-color:#FFF9D1; } img{ vertical-align:top; })"
    R"(</style><title>Pavrel</title></head><body>)";
inline constexpr const char* WEBVIEW_FOODER_NOTICE = "</body></html>";

} // namespace grelo::AppDefine
