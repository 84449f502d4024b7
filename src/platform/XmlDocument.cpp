#include "platform/XmlDocument.h"

#include "platform/AtomicFile.h"

#include <fstream>
#include <sstream>

namespace platform {

namespace {

std::string str(std::string_view s) { return std::string(s); }

// Comments, processing instructions, the declaration and the white space
// between elements are all kept, and line ends are not normalised, so a file
// written back after a load differs from the original only where values
// changed (and in the quotes around attribute values).
constexpr unsigned parseOptions = (pugi::parse_default | pugi::parse_declaration | pugi::parse_pi
                                   | pugi::parse_comments | pugi::parse_ws_pcdata)
    & ~pugi::parse_eol;

constexpr unsigned saveOptions = pugi::format_raw | pugi::format_no_declaration;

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
    return m_node.attribute(str(name).c_str()).value();
}

void XmlElement::setAttribute(std::string_view name, std::string_view value)
{
    const std::string key = str(name);
    pugi::xml_attribute attr = m_node.attribute(key.c_str());
    if (!attr)
        attr = m_node.append_attribute(key.c_str());
    attr.set_value(str(value).c_str());
}

void XmlDocument::clear()
{
    m_doc.reset();
    m_lineEnd = "\n";
}

bool XmlDocument::load(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    if (!(in && bytes << in.rdbuf())) {
        clear();
        return false;
    }
    return loadFromBytes(bytes.str());
}

bool XmlDocument::loadFromBytes(std::string_view bytes)
{
    clear();
    const pugi::xml_parse_result result
        = m_doc.load_buffer(bytes.data(), bytes.size(), parseOptions, pugi::encoding_utf8);
    int elements = 0;
    for (pugi::xml_node child : m_doc.children())
        elements += child.type() == pugi::node_element;
    // pugixml accepts a fragment with several top-level elements; a document has one.
    if (!result || elements != 1) {
        clear();
        return false;
    }
    m_lineEnd = bytes.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
    return true;
}

std::string XmlDocument::toBytes() const
{
    // Top-level nodes (declaration, comments, the root) each on a line of
    // their own, in the line ends the loaded file used.
    std::ostringstream out;
    for (pugi::xml_node child : m_doc.children()) {
        child.print(out, "", saveOptions, pugi::encoding_utf8);
        out << m_lineEnd;
    }
    return out.str();
}

bool XmlDocument::save(const std::filesystem::path &path) const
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
