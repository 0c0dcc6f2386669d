// The world table as a web page in the game's look and as JSON for other front-ends. Every
// value a player typed is escaped; the page carries no script.
#pragma once

#include "store.h"

#include <string>
#include <vector>

// & < > " ' become character references.
std::string HtmlEscape(const std::string& text);
// A JSON string's content: quote, backslash and control characters escaped, and < > & as
// \u escapes so the text is inert even if pasted into a page.
std::string JsonEscape(const std::string& text);
// "YYYY-MM-DD" in UTC.
std::string DateText(int64_t seconds);

// Ranks as in sport: equal scores share a rank, the next rank skips ("1, 2, 2, 4").
std::vector<int> Ranks(const std::vector<TTableRow>& rows);

// Verified scores carry a small mark; `verifiedOnly` (--require-verified) says all are.
std::string RenderTablePage(const std::vector<TTableRow>& rows, bool verifiedOnly = false);
std::string RenderTableJson(const std::vector<TTableRow>& rows);

// The Content-Security-Policy of the page: nothing but its own inline style, pinned by hash.
const std::string& PageSecurityPolicy();
