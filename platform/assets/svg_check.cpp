/*
 * Checks that a text is one complete <svg> element with its tags nested and closed, and reports
 * the first fault with its line. check() moves a single position forward, sending plain text to
 * text() and anything that starts with '<' to markup(). Opening tags push their name on open_ and
 * closing tags must match its last entry, so nesting costs memory in a vector and no recursion.
 * The steps return false once error_ is set, and each caller passes that straight up.
 */
#include "platform/assets/svg_check.h"

#include <algorithm>
#include <vector>

namespace quorest {

namespace {

// Bytes from 0x80 up are parts of UTF-8 characters. Taking them all as letters lets names outside
// ASCII through without decoding them.
bool nameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' ||
           static_cast<unsigned char>(c) >= 0x80;
}
// Digits, '-' and '.' may follow but not begin a name, so "<1a>" is refused as a '<' that starts
// no element.
bool nameChar(char c) { return nameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }
bool space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
// Bytes below space other than tab and line ends are no text of an XML file.
bool control(char c) { return static_cast<unsigned char>(c) < 0x20 && !space(c); }

// Good for one check() only, since the position and the open elements are not reset. It refers to
// the text without copying it, so the text must outlive it.
class Scanner {
public:
    explicit Scanner(const std::string& t) : t_(t) {}

    std::string check() {
        // Without this skip the mark's three bytes would be refused as text outside the root
        // element.
        if (t_.compare(0, 3, "\xEF\xBB\xBF") == 0) p_ = 3;  // a UTF-8 byte order mark
        // Both branches move p_ forward by at least one byte or fail, so the loop ends.
        while (p_ < t_.size()) {
            if (t_[p_] != '<') {
                if (!text()) return error_;
                continue;
            }
            if (!markup()) return error_;
        }
        if (!open_.empty()) return fail("<" + open_.back() + "> is not closed");
        if (!rootSeen_) return fail("no element");
        return "";
    }

private:
    // Text between elements: within the root anything printable; outside it only space.
    bool text() {
        const std::size_t end = std::min(t_.find('<', p_), t_.size());
        for (std::size_t i = p_; i < end; ++i) {
            if (control(t_[i])) return failAt(i, "a control byte in the text");
            // An empty open_ means before the root or after it, where only white space may stand.
            if (open_.empty() && !space(t_[i])) return failAt(i, "text outside the root element");
        }
        p_ = end;
        return true;
    }

    // What lies before the closing mark is not examined, so a comment may contain tags.
    bool skipPast(const char* close, const char* what) {
        const std::size_t at = t_.find(close, p_);
        if (at == std::string::npos) return failAt(p_, std::string(what) + " is not closed");
        p_ = at + std::char_traits<char>::length(close);
        return true;
    }

    bool markup() {
        // Comments and CDATA sections also begin with "<!", so they have to be tried before the
        // general declaration below.
        if (t_.compare(p_, 4, "<!--") == 0) return skipPast("-->", "a comment");
        if (t_.compare(p_, 9, "<![CDATA[") == 0) return skipPast("]]>", "a CDATA section");
        if (t_.compare(p_, 2, "<?") == 0) return skipPast("?>", "a processing instruction");
        if (t_.compare(p_, 2, "<!") == 0) {
            if (rootSeen_) return failAt(p_, "a declaration inside the document");
            // A document type with declarations of its own ("<!DOCTYPE svg [
            // <!ENTITY ...> ]>") defines entities: not taken, and said so.
            const std::size_t close = t_.find('>', p_), open = t_.find('[', p_);
            // The '[' found may belong to text much further on, so it counts only if it comes
            // before the declaration's '>'.
            if (open != std::string::npos && open < close)
                return failAt(p_, "a document type with declarations of its own (entities are not taken)");
            return skipPast(">", "a declaration");
        }
        const std::size_t start = p_;
        const bool closing = t_.compare(p_, 2, "</") == 0;
        p_ += closing ? 2 : 1;
        const std::string name = readName();
        if (name.empty()) return failAt(start, "a '<' that starts no element");
        if (closing) {
            skipSpace();
            if (p_ >= t_.size() || t_[p_] != '>') return failAt(start, "</" + name + " is not closed");
            ++p_;
            // In "<g><path></g>" the last open name is "path" when "</g>" arrives, so the error
            // reads "</g> closes <path>".
            if (open_.empty() || open_.back() != name)
                return failAt(start,
                              "</" + name + "> closes " + (open_.empty() ? "nothing" : "<" + open_.back() + ">"));
            open_.pop_back();
            return true;
        }
        if (open_.empty() && rootSeen_) return failAt(start, "a second root element <" + name + ">");
        // The part after a prefix counts, so "svg:svg" passes. Without a colon find() gives npos,
        // npos + 1 wraps to 0, and the whole name is compared.
        if (!rootSeen_ && name != "svg" && name.substr(name.find(':') + 1) != "svg")
            return failAt(start, "the root element is <" + name + ">, not <svg>");
        rootSeen_ = true;
        for (;;) {
            const bool spaced = skipSpace();
            if (p_ >= t_.size()) return failAt(start, "<" + name + " is not closed");
            // A self-closing element is never pushed on open_. For "<svg/>" as root that leaves
            // rootSeen_ set and nothing open, which is already a complete document.
            if (t_.compare(p_, 2, "/>") == 0) {
                p_ += 2;
                return true;
            }
            if (t_[p_] == '>') {
                ++p_;
                open_.push_back(name);
                return true;
            }
            // Tested after both tag ends, which need no space before them. It refuses a="1"b="2".
            if (!spaced) return failAt(p_, "no space before an attribute of <" + name + ">");
            if (!attribute(name)) return false;
        }
    }

    bool attribute(const std::string& element) {
        const std::size_t start = p_;
        const std::string name = readName();
        if (name.empty()) return failAt(start, "a stray character in <" + element + ">");
        skipSpace();
        if (p_ >= t_.size() || t_[p_] != '=') return failAt(start, "attribute " + name + " has no value");
        ++p_;
        skipSpace();
        if (p_ >= t_.size() || (t_[p_] != '"' && t_[p_] != '\''))
            return failAt(start, "attribute " + name + " is not quoted");
        const char q = t_[p_++];
        // The value runs to the next quote of the same kind, so it may hold the other kind, and a
        // '>' in it does not end the tag.
        const std::size_t close = t_.find(q, p_);
        if (close == std::string::npos) return failAt(start, "attribute " + name + " is not closed");
        for (std::size_t i = p_; i < close; ++i)
            if (t_[i] == '<' || control(t_[i]))
                return failAt(i, "attribute " + name + " holds a '<' or a control byte");
        p_ = close + 1;
        return true;
    }

    // Returns an empty string and stays in place when no name starts here; callers treat that as
    // an error.
    std::string readName() {
        const std::size_t start = p_;
        if (p_ < t_.size() && nameStart(t_[p_]))
            while (p_ < t_.size() && nameChar(t_[p_])) ++p_;
        return t_.substr(start, p_ - start);
    }

    bool skipSpace() {
        const std::size_t start = p_;
        while (p_ < t_.size() && space(t_[p_])) ++p_;
        return p_ > start;
    }

    bool failAt(std::size_t at, const std::string& what) {
        const long line =
            1 + std::count(t_.begin(), t_.begin() + static_cast<std::ptrdiff_t>(std::min(at, t_.size())), '\n');
        error_ = what + " (line " + std::to_string(line) + ")";
        return false;
    }
    // For faults known only at the end of the text, so the line given is the last one.
    std::string fail(const std::string& what) {
        failAt(t_.size(), what);
        return error_;
    }

    const std::string& t_;
    std::size_t p_ = 0;
    std::vector<std::string> open_;
    bool rootSeen_ = false;
    std::string error_;
};

}  // namespace

// An empty result means no fault was found, and readSvgSize() depends on that.
std::string svgStructureError(const std::string& text) {
    std::string e = Scanner(text).check();
    return e.empty() ? e : "not a well-formed SVG: " + e;
}

}  // namespace quorest
