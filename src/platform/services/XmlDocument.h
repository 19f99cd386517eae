#pragma once
// A read-only XML DOM (pugixml behind a small interface). Loading never throws: malformed text
// gives a document whose ok() is false and whose error() says why.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class XmlNode {
  public:
    XmlNode() = default;
    explicit operator bool() const { return node_ != nullptr; }
    std::string name() const;
    // All text beneath the element (its own and its descendants', in document order).
    std::string innerText() const;
    // Child elements in document order (text, comments and instructions are skipped).
    std::vector<XmlNode> children() const;
    // First child element with this exact name, or an empty node.
    XmlNode child(std::string_view name) const;
    // Follows "A/B/C" through first-matching child elements.
    XmlNode select(std::string_view path) const;

    explicit XmlNode(void* node) : node_(node) {}

  private:
    void* node_ = nullptr;  // pugi::xml_node_struct, owned by the document
};

class XmlDocument {
  public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(XmlDocument&&) noexcept;
    XmlDocument& operator=(XmlDocument&&) noexcept;

    // The deepest element nesting a document may have; a deeper one is refused (not ok()).
    // Nothing here recurses on the document's depth, but the cap keeps every reader of the
    // tree (and whoever walks it next) on a sane shape.
    static constexpr int kMaxDepth = 64;

    static XmlDocument Parse(std::string_view text);
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    // The document node; select("Root/Child") walks from the root element's name.
    XmlNode root() const;
    XmlNode select(std::string_view path) const { return root().select(path); }

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool ok_ = false;
    std::string error_;
};

}  // namespace engine
