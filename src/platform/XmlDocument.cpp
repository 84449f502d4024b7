#include "platform/XmlDocument.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <sstream>
#include <vector>

namespace platform {

namespace {

std::string str(std::string_view s)
{
    return std::string(s);
}

// Nothing is converted on load: references, white space inside values and
// line ends stay as the file wrote them, so every name and value pugixml gives
// is the file's own bytes at their own offset.
constexpr unsigned parseOptions = pugi::parse_cdata | pugi::parse_pi | pugi::parse_comments | pugi::parse_declaration
    | pugi::parse_doctype | pugi::parse_ws_pcdata;

// Values are held escaped (as loaded, or as setAttribute made them), so they
// are written as they are.
constexpr unsigned saveOptions = pugi::format_raw | pugi::format_no_declaration | pugi::format_no_escapes;

// Visits every node under `root` in document order, without recursion (a
// file may nest as deep as it likes).
template<typename Visit>
void forEachNode(pugi::xml_node root, Visit &&visit)
{
    pugi::xml_node node = root.first_child();
    while (node) {
        visit(node);
        if (pugi::xml_node child = node.first_child()) {
            node = child;
            continue;
        }
        while (node != root && !node.next_sibling())
            node = node.parent();
        if (node == root)
            break;
        node = node.next_sibling();
    }
}

bool isXmlCharacter(unsigned long c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// pugixml takes control characters that XML forbids; a file holding one is
// not well-formed, and writing it back would not be either.
bool hasForbiddenControl(std::string_view bytes)
{
    return std::any_of(bytes.begin(), bytes.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r';
    });
}

// True when every character reference in the raw text of a value names a
// character XML allows ("&#1;" does not).
bool referencesAllowed(std::string_view text)
{
    for (size_t at = text.find("&#"); at != std::string_view::npos; at = text.find("&#", at + 2)) {
        size_t i = at + 2;
        const bool hex = i < text.size() && text[i] == 'x';
        i += hex;
        unsigned long code = 0;
        size_t digits = 0;
        for (; i < text.size() && text[i] != ';'; ++i, ++digits) {
            const char c = text[i];
            const int digit = c >= '0' && c <= '9' ? c - '0'
                : hex && c >= 'a' && c <= 'f'      ? c - 'a' + 10
                : hex && c >= 'A' && c <= 'F'      ? c - 'A' + 10
                                                   : -1;
            if (digit < 0 || code > 0x10FFFF)
                return false;
            code = code * (hex ? 16 : 10) + static_cast<unsigned long>(digit);
        }
        if (digits == 0 || i == text.size() || !isXmlCharacter(code))
            return false;
    }
    return true;
}

// A value as it goes into the document: markup characters and the white
// space that attribute-value normalisation would turn into spaces as
// references; other control characters and non-ASCII bytes left out.
std::string escapedValue(std::string_view value)
{
    std::string out;
    for (char c : value) {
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
            out += "&apos;";
            break;
        case '\t':
            out += "&#9;";
            break;
        case '\n':
            out += "&#10;";
            break;
        case '\r':
            out += "&#13;";
            break;
        default:
            if (static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x80)
                out += c;
        }
    }
    return out;
}

// The raw text of a value with its references resolved, by pugixml itself.
std::string resolvedValue(const char *raw)
{
    if (!std::strchr(raw, '&'))
        return raw;
    const char quote = std::strchr(raw, '"') ? '\'' : '"';
    const std::string wrapped = std::string("<v a=") + quote + raw + quote + "/>";
    pugi::xml_document value;
    if (!value.load_buffer(wrapped.data(), wrapped.size(), pugi::parse_escapes, pugi::encoding_utf8))
        return raw;
    return value.first_child().attribute("a").value();
}

// A file in UTF-16 or UTF-32 (with or without a byte-order mark) begins
// with a NUL byte in its first two or with the mark itself.
bool looksWide(std::string_view bytes)
{
    if (bytes.size() < 2)
        return false;
    const auto b0 = static_cast<unsigned char>(bytes[0]);
    const auto b1 = static_cast<unsigned char>(bytes[1]);
    return b0 == 0 || b1 == 0 || (b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF);
}

// The Latin-5 byte of a character, or -1 when Latin-5 has none: Latin-1 but
// for the six Turkish letters in place of Icelandic ones.
int latin5Byte(char32_t c)
{
    switch (c) {
    case U'\u011E':
        return 0xD0;
    case U'\u0130':
        return 0xDD;
    case U'\u015E':
        return 0xDE;
    case U'\u011F':
        return 0xF0;
    case U'\u0131':
        return 0xFD;
    case U'\u015F':
        return 0xFE;
    case U'\u00D0':
    case U'\u00DD':
    case U'\u00DE':
    case U'\u00F0':
    case U'\u00FD':
    case U'\u00FE':
        return -1;
    default:
        return c <= 0xFF ? static_cast<int>(c) : -1;
    }
}

enum class Context { Markup, Text, Attribute };

// UTF-8 text from pugixml as Latin-5 bytes for a converted file. In text and
// attribute values the markup characters become references again, and so
// does any character Latin-5 lacks; elsewhere (names, comments, processing
// instructions) such a character cannot be written, and the result is false.
bool appendLatin5(std::string &out, std::string_view utf8, Context context)
{
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length && i + k < utf8.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += length;
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
            return false;
        if (context != Context::Markup) {
            const bool inAttribute = context == Context::Attribute;
            const char *reference = c == '&'                           ? "&amp;"
                : c == '<'                                             ? "&lt;"
                : c == '>'                                             ? "&gt;"
                : inAttribute && c == '"'                              ? "&quot;"
                : inAttribute && (c == '\t' || c == '\n' || c == '\r') ? nullptr
                                                                       : "";
            if (!reference) {
                out += "&#" + std::to_string(static_cast<unsigned long>(c)) + ";";
                continue;
            }
            if (*reference) {
                out += reference;
                continue;
            }
        }
        const int byte = latin5Byte(c);
        if (byte >= 0)
            out += static_cast<char>(byte);
        else if (context != Context::Markup)
            out += "&#" + std::to_string(static_cast<unsigned long>(c)) + ";";
        else
            return false;
    }
    return true;
}

// A UTF-16 or UTF-32 document rewritten in the program's own encoding,
// ISO-8859-9, under the program's own declaration; nothing when pugixml
// cannot read it or a character cannot be carried over.
std::optional<std::string> convertedToLatin5(std::string_view bytes)
{
    pugi::xml_document wide;
    const unsigned options = pugi::parse_default | pugi::parse_pi | pugi::parse_comments | pugi::parse_declaration
        | pugi::parse_doctype | pugi::parse_ws_pcdata;
    const pugi::xml_parse_result result = wide.load_buffer(bytes.data(), bytes.size(), options, pugi::encoding_auto);
    const bool isWide = result.encoding == pugi::encoding_utf16_le || result.encoding == pugi::encoding_utf16_be
        || result.encoding == pugi::encoding_utf32_le || result.encoding == pugi::encoding_utf32_be;
    if (!result || !isWide)
        return std::nullopt;
    // The file's own declaration names the encoding it no longer has.
    if (wide.first_child().type() == pugi::node_declaration)
        wide.remove_child(wide.first_child());
    bool carried = true;
    auto converted = [&](const char *text, Context context) {
        std::string out;
        carried = appendLatin5(out, text, context) && carried;
        return out;
    };
    forEachNode(wide, [&](pugi::xml_node node) {
        if (*node.name())
            node.set_name(converted(node.name(), Context::Markup).c_str());
        const Context valueContext = node.type() == pugi::node_pcdata ? Context::Text : Context::Markup;
        if (*node.value())
            node.set_value(converted(node.value(), valueContext).c_str());
        for (pugi::xml_attribute attr : node.attributes()) {
            attr.set_name(converted(attr.name(), Context::Markup).c_str());
            attr.set_value(converted(attr.value(), Context::Attribute).c_str());
        }
    });
    if (!carried)
        return std::nullopt;
    std::ostringstream out;
    out << "<?xml version='1.0' encoding='iso-8859-9'?>\n";
    for (pugi::xml_node child : wide.children()) {
        child.print(out, "", saveOptions, pugi::encoding_utf8);
        out << '\n';
    }
    return out.str();
}

}  // namespace

XmlElement XmlElement::selectChild(std::string_view name) const
{
    for (pugi::xml_node child : m_node.children()) {
        if (child.type() == pugi::node_element && name == child.name())
            return XmlElement(child);
    }
    return XmlElement();
}

XmlElement XmlElement::appendChild(std::string_view name)
{
    return XmlElement(m_node.append_child(str(name).c_str()));
}

bool XmlElement::hasAttribute(std::string_view name) const
{
    return static_cast<bool>(m_node.attribute(str(name).c_str()));
}

std::string XmlElement::attribute(std::string_view name) const
{
    return resolvedValue(m_node.attribute(str(name).c_str()).value());
}

void XmlElement::setAttribute(std::string_view name, std::string_view value)
{
    const std::string key = str(name);
    pugi::xml_attribute attr = m_node.attribute(key.c_str());
    if (!attr)
        attr = m_node.append_attribute(key.c_str());
    attr.set_value(escapedValue(value).c_str());
}

void XmlDocument::clear()
{
    m_doc.reset();
    m_source.clear();
    m_parsed.clear();
    m_loaded = false;
    m_loadedNodes = 0;
    m_valueSpans.clear();
    m_attributeEnds.clear();
    m_lineEnd = "\n";
}

bool XmlDocument::loadFromBytes(std::string_view bytes)
{
    if (looksWide(bytes)) {
        const std::optional<std::string> converted = convertedToLatin5(bytes);
        if (!converted) {
            clear();
            return false;
        }
        return loadFromBytes(*converted);
    }
    clear();
    m_source.assign(bytes);
    m_parsed = m_source;
    const pugi::xml_parse_result result
        = m_doc.load_buffer_inplace(m_parsed.data(), m_parsed.size(), parseOptions, pugi::encoding_utf8);
    int elements = 0;
    for (pugi::xml_node child : m_doc.children())
        elements += child.type() == pugi::node_element;
    // pugixml accepts a fragment with several top-level elements; a document has one.
    if (!result || elements != 1 || hasForbiddenControl(m_source) || !recordSpans()) {
        clear();
        return false;
    }
    m_loaded = true;
    m_loadedNodes = nodeCount();
    m_lineEnd = bytes.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
    return true;
}

bool XmlDocument::recordSpans()
{
    const char *base = m_parsed.data();
    auto offsetOf = [&](const char *text) { return static_cast<size_t>(text - base); };
    bool wellFormed = true;
    forEachNode(m_doc, [&](pugi::xml_node node) {
        if (node.type() == pugi::node_pcdata)
            wellFormed = wellFormed && referencesAllowed(node.value());
        if (node.type() != pugi::node_element)
            return;
        size_t end = offsetOf(node.name()) + std::strlen(node.name());
        for (pugi::xml_attribute attr : node.attributes()) {
            wellFormed = wellFormed && referencesAllowed(attr.value());
            const Span span{offsetOf(attr.value()), std::strlen(attr.value())};
            m_valueSpans[attr.internal_object()] = span;
            end = span.offset + span.length + 1;  // past the closing quote
        }
        m_attributeEnds[node.internal_object()] = end;
    });
    return wellFormed;
}

size_t XmlDocument::nodeCount() const
{
    size_t count = 0;
    forEachNode(m_doc, [&](pugi::xml_node) { ++count; });
    return count;
}

std::string XmlDocument::loadedBytesWithChanges() const
{
    struct Edit
    {
        size_t offset;
        size_t length;
        std::string text;
    };
    std::vector<Edit> edits;
    forEachNode(m_doc, [&](pugi::xml_node node) {
        if (node.type() != pugi::node_element)
            return;
        for (pugi::xml_attribute attr : node.attributes()) {
            const auto span = m_valueSpans.find(attr.internal_object());
            if (span == m_valueSpans.end()) {
                edits.push_back({m_attributeEnds.at(node.internal_object()), 0,
                                 std::string(" ") + attr.name() + "=\"" + attr.value() + "\""});
            } else if (std::string_view(m_source).substr(span->second.offset, span->second.length) != attr.value()) {
                edits.push_back({span->second.offset, span->second.length, attr.value()});
            }
        }
    });
    // Attributes added to one element keep the order they were added in.
    std::stable_sort(edits.begin(), edits.end(), [](const Edit &a, const Edit &b) { return a.offset < b.offset; });
    std::string out;
    size_t copied = 0;
    for (const Edit &edit : edits) {
        out.append(m_source, copied, edit.offset - copied);
        out += edit.text;
        copied = edit.offset + edit.length;
    }
    out.append(m_source, copied);
    return out;
}

std::string XmlDocument::toBytes() const
{
    if (m_loaded && nodeCount() == m_loadedNodes)
        return loadedBytesWithChanges();
    // Top-level nodes (declaration, comments, the root) each on a line of
    // their own, in the line ends the loaded file used.
    std::ostringstream out;
    for (pugi::xml_node child : m_doc.children()) {
        child.print(out, "", saveOptions, pugi::encoding_utf8);
        out << m_lineEnd;
    }
    return out.str();
}

FileResult XmlDocument::save(const std::filesystem::path &path) const
{
    return writeFileAtomically(path, toBytes());
}

void XmlDocument::appendProcessingInstruction(std::string_view target, std::string_view data)
{
    pugi::xml_node pi = m_doc.append_child(pugi::node_pi);
    pi.set_name(str(target).c_str());
    pi.set_value(str(data).c_str());
}

XmlElement XmlDocument::appendElement(std::string_view name)
{
    return XmlElement(m_doc.append_child(str(name).c_str()));
}

XmlElement XmlDocument::selectChild(std::string_view name) const
{
    pugi::xml_node root = m_doc.document_element();
    if (root && name == root.name())
        return XmlElement(root);
    return XmlElement();
}

}  // namespace platform
