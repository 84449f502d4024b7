#pragma once

#include "platform/AtomicFile.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

#include <pugixml.hpp>

// The XML document model the program keeps its settings and its stage record
// in: create, load, save, processing instructions, elements, select a child
// element by name, attributes as text. A thin layer over pugixml.
//
// A loaded document is written back byte for byte as the file held it, except
// for the attribute values set since (in place) and the attributes added (after
// the element's others): its encoding, declaration, DOCTYPE, entity and
// character references, quotes, comments and line ends all stay. Nothing is
// converted on load, so a reference such as "&#305;" is still that reference
// in the saved file. A document built in memory (or one whose elements changed
// after the load) is written with each top-level node on a line of its own.
//
// A file in UTF-16 or UTF-32 (with or without a byte-order mark) is the one
// exception: it is converted on load to the program's own encoding, under the
// declaration <?xml version='1.0' encoding='iso-8859-9'?>, and written so.
// Characters Latin-5 lacks become character references in values and text;
// a file with one in a name, comment or processing instruction is not loaded.
//
// Values we set are ASCII-safe: markup characters and tab, line feed and
// carriage return go in as references, other control characters and bytes
// above 127 are left out, so whatever the file's encoding the saved document
// is well-formed.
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
    // The value with its references resolved; "" when the attribute is missing.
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

    // Replaces the document with `bytes`. False, with the document empty, when
    // they are not a well-formed document with one root element (control
    // characters XML does not allow, raw or as references, count as not
    // well-formed).
    bool loadFromBytes(std::string_view bytes);

    // Writes the whole document to `path` with writeFileAtomically.
    FileResult save(const std::filesystem::path &path) const;
    std::string toBytes() const;

    void appendProcessingInstruction(std::string_view target, std::string_view data);
    XmlElement appendElement(std::string_view name);

    // The root element when it has that name, else a null element.
    XmlElement selectChild(std::string_view name) const;

private:
    struct Span
    {
        size_t offset = 0;
        size_t length = 0;
    };

    bool recordSpans();
    size_t nodeCount() const;
    std::string loadedBytesWithChanges() const;

    pugi::xml_document m_doc;
    // A loaded document: the file's bytes as they were, and the copy pugixml
    // parsed in place (so every name and value points into it).
    std::string m_source;
    std::string m_parsed;
    bool m_loaded = false;
    size_t m_loadedNodes = 0;
    // Where each loaded attribute's value stands in m_source, and where a new
    // attribute of each loaded element goes.
    std::unordered_map<const void *, Span> m_valueSpans;
    std::unordered_map<const void *, size_t> m_attributeEnds;
    const char *m_lineEnd = "\n";
};

}  // namespace platform
