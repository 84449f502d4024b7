#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <pugixml.hpp>

// The XML document model the program keeps its settings and its stage record
// in: create, load, save, processing instructions, elements, select a child
// element by name, attributes as text. A thin layer over pugixml.
//
// A saved document has each top-level node (declaration, root) on a line of
// its own, in the line ends of the file it was loaded from.
//
// Text is kept as the bytes the file holds: nothing is converted on load or on
// save, so single-byte (ISO-8859-9) text in a file survives a load and a save
// unchanged, whatever its declaration says.
namespace platform {

class XmlElement
{
public:
    XmlElement() = default;
    explicit XmlElement(pugi::xml_node node) : m_node(node) {}

    explicit operator bool() const { return m_node.type() == pugi::node_element; }
    std::string name() const { return m_node.name(); }

    // The first child element with that name; a null element when there is none.
    XmlElement selectChild(std::string_view name) const;
    XmlElement appendChild(std::string_view name);

    bool hasAttribute(std::string_view name) const;
    // "" when the attribute is missing.
    std::string attribute(std::string_view name) const;
    // Replaces the value in place, or appends the attribute after the others.
    void setAttribute(std::string_view name, std::string_view value);

private:
    pugi::xml_node m_node;
};

class XmlDocument
{
public:
    XmlDocument() = default;
    XmlDocument(const XmlDocument &) = delete;
    XmlDocument &operator=(const XmlDocument &) = delete;

    // Empties the document.
    void clear();

    // Replaces the document with the file's content. False, with the document
    // empty, when the file is missing, unreadable or not well-formed.
    bool load(const std::filesystem::path &path);
    bool loadFromBytes(std::string_view bytes);

    // Writes the whole document to `path` through a temporary file in the same
    // folder that replaces the old file only once it is complete. False when it
    // could not be written; the old file is then untouched.
    bool save(const std::filesystem::path &path) const;
    std::string toBytes() const;

    void appendProcessingInstruction(std::string_view target, std::string_view data);
    XmlElement appendElement(std::string_view name);

    // The root element when it has that name, else a null element.
    XmlElement selectChild(std::string_view name) const;

private:
    pugi::xml_document m_doc;
    const char *m_lineEnd = "\n";
};

}  // namespace platform
