// The world table page and its JSON (see page.h).
#include "page.h"

#include <openssl/evp.h>

#include <cstdio>
#include <ctime>

namespace {

// Dark like the game's menus, with the wordmark's orange.
const char* const PageStyle =
    "body{margin:0;background:#0e0b09;color:#e8e2d8;font:16px/1.4 'DejaVu Sans',Verdana,sans-serif}"
    "main{max-width:760px;margin:0 auto;padding:24px 16px}"
    "h1{margin:0 0 4px;font-size:44px;font-style:italic;letter-spacing:2px;color:#fa850d;"
    "text-shadow:0 0 12px rgba(250,133,13,.45)}"
    "p{margin:0 0 20px;color:#9aa3b5}"
    "table{width:100%;border-collapse:collapse;background:#1e2330;border:1px solid #76829a}"
    "th{background:#fa850d;color:#221204;text-align:left;padding:8px 10px}"
    "td{padding:6px 10px;border-top:1px solid #3e465a}"
    "td.r,th.r{text-align:right}tr:nth-child(even) td{background:#262c3c}"
    "td.n{color:#ffb85c;font-weight:bold}"
    ".v{color:#fa850d;font-weight:bold}";

// EVP_EncodeBlock writes 4 characters per 3 input bytes, rounded up, plus a terminating NUL. The
// buffer is sized for that, then cut to the returned length. A 32-byte SHA-256 digest gives a
// buffer of 45 and 44 characters.
std::string Base64(const unsigned char* bytes, int count) {
    std::string out(size_t(4 * ((count + 2) / 3)) + 1, '\0');
    int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&out[0]), bytes, count);
    out.resize(size_t(length));
    return out;
}

} // namespace

// Every other byte, including bytes above ASCII, is copied unchanged.
std::string HtmlEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string JsonEscape(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c == '<' || c == '>' || c == '&' || c >= 0x7F) {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", c);
            out += code;
        } else {
            out += char(c);
        }
    }
    return out;
}

// gmtime_r gives the calendar date in UTC. For example, 0 becomes "1970-01-01".
std::string DateText(int64_t seconds) {
    time_t t = time_t(seconds);
    struct tm day {};
    gmtime_r(&t, &day);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &day);
    return text;
}

// Compares each row only with the one before it, so equal scores must be adjacent, as in rows
// sorted by score. For scores 50, 40, 40, 30: i=1 gets 2, i=2 repeats 2, and i=3 gets 4.
std::vector<int> Ranks(const std::vector<TTableRow>& rows) {
    std::vector<int> ranks;
    for (size_t i = 0; i < rows.size(); ++i)
        ranks.push_back(i > 0 && rows[i].Score == rows[i - 1].Score ? ranks.back() : int(i) + 1);
    return ranks;
}

const std::string& PageSecurityPolicy() {
    // Computed once, on the first call. The hash covers exactly the bytes of PageStyle, so the
    // page must embed that text byte for byte or the browser blocks the style.
    static const std::string policy = [] {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        std::string style = PageStyle;
        EVP_Digest(style.data(), style.size(), digest, &length, EVP_sha256(), nullptr);
        return "default-src 'none'; style-src 'sha256-" + Base64(digest, int(length)) +
               "'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";
    }();
    return policy;
}

std::string RenderTablePage(const std::vector<TTableRow>& rows, bool verifiedOnly) {
    std::string html = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
                       "<meta name=\"viewport\" content=\"width=device-width\">"
                       "<title>Vorlatch world high scores</title><style>";
    // Inserted unchanged so that its hash matches the sha256 in PageSecurityPolicy.
    html += PageStyle;
    html += verifiedOnly ? "</style></head><body><main><h1>VORLATCH</h1><p>World high scores, each "
                           "<span class=\"v\">&#10003;</span> verified: the server replayed the game</p>"
                         : "</style></head><body><main><h1>VORLATCH</h1><p>World high scores "
                           "(<span class=\"v\">&#10003;</span> verified: the server replayed the game)</p>";
    html += "<table><thead><tr><th class=\"r\">Rank</th><th>Name</th><th class=\"r\">Score</th>"
            "<th>Text</th><th>Date</th></tr></thead><tbody>\n";
    std::vector<int> ranks = Ranks(rows);
    for (size_t i = 0; i < rows.size(); ++i) {
        const TTableRow& row = rows[i];
        // Name and text are player input and go through HtmlEscape. Rank, score and date are
        // produced here.
        html += "<tr><td class=\"r\">" + std::to_string(ranks[i]) + "</td><td class=\"n\">" +
                HtmlEscape(row.Name) + "</td><td class=\"r\">" +
                (row.Verified ? "<span class=\"v\" title=\"verified\">&#10003; </span>" : "") +
                std::to_string(row.Score) + "</td><td>" + HtmlEscape(row.Text) + "</td><td>" +
                DateText(row.Created) + "</td></tr>\n";
    }
    // colspan 5 spans the table's five columns.
    if (rows.empty()) html += "<tr><td colspan=\"5\">No scores yet.</td></tr>\n";
    html += "</tbody></table></main></body></html>\n";
    return html;
}

std::string RenderTableJson(const std::vector<TTableRow>& rows) {
    std::string json = "{\"rows\":[";
    std::vector<int> ranks = Ranks(rows);
    for (size_t i = 0; i < rows.size(); ++i) {
        const TTableRow& row = rows[i];
        // A comma goes before every row except the first.
        if (i) json += ",";
        json += "\n{\"rank\":" + std::to_string(ranks[i]) + ",\"name\":\"" + JsonEscape(row.Name) +
                "\",\"score\":" + std::to_string(row.Score) + ",\"text\":\"" + JsonEscape(row.Text) +
                "\",\"date\":\"" + DateText(row.Created) + "\",\"id\":" + std::to_string(row.Id) +
                ",\"verified\":" + (row.Verified ? "true" : "false") + "}";
    }
    json += "]}\n";
    return json;
}
