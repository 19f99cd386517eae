/*
 * Wraps pugixml behind two types: XmlDocument owns the parsed tree, and XmlNode is a bare pointer
 * into it, so nodes must not outlive that tree. Parse loads the text and rejects a document that
 * has no root element or nests too deeply; root then gives the node from which child, children and
 * select descend. A null node is a normal result: lookups on it give null or empty values, so they
 * can be chained.
 */
#include "platform/services/XmlDocument.h"

#include <algorithm>
#include <pugixml.hpp>

namespace engine {

namespace {
pugi::xml_node Node(void* p) {
    return pugi::xml_node(static_cast<pugi::xml_node_struct*>(p));
}

// Walks the subtree below `n` in document order without recursion: down to the first child,
// else on to the next sibling, else back up until an ancestor below `n` has one.
void AppendText(pugi::xml_node n, std::string& out) {
    pugi::xml_node c = n.first_child();
    while (c) {
        // Comments and other node kinds add nothing; text and CDATA are joined without a
        // separator.
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            out += c.value();
        if (c.type() == pugi::node_element && c.first_child()) {
            c = c.first_child();
            continue;
        }
        while (c && c != n && !c.next_sibling())
            c = c.parent();
        if (!c || c == n)
            break;
        c = c.next_sibling();
    }
}

// The deepest element nesting below `n`, walked without recursion; stops counting past `cap`.
int ElementDepth(pugi::xml_node n, int cap) {
    // This runs before the depth limit is enforced, so recursion here could exhaust the stack on
    // the very input to be rejected.
    int depth = 0, deepest = 0;
    pugi::xml_node c = n.first_child();
    while (c) {
        // An element adds a level only if it has content, and text is content: a holding b holding
        // text counts 2, while an empty b leaves it at 1.
        if (c.type() == pugi::node_element && c.first_child()) {
            c = c.first_child();
            ++depth;
            deepest = std::max(deepest, depth);
            if (deepest > cap)
                return deepest;
            continue;
        }
        while (c && c != n && !c.next_sibling()) {
            c = c.parent();
            --depth;
        }
        if (!c || c == n)
            break;
        c = c.next_sibling();
    }
    return deepest;
}
}  // namespace

std::string XmlNode::name() const {
    return node_ ? Node(node_).name() : "";
}

std::string XmlNode::innerText() const {
    std::string out;
    if (node_)
        AppendText(Node(node_), out);
    return out;
}

std::vector<XmlNode> XmlNode::children() const {
    std::vector<XmlNode> out;
    if (!node_)
        return out;
    for (pugi::xml_node c = Node(node_).first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element)
            out.emplace_back(c.internal_object());
    return out;
}

XmlNode XmlNode::child(std::string_view name) const {
    if (!node_)
        return {};
    for (pugi::xml_node c = Node(node_).first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && name == c.name())
            return XmlNode(c.internal_object());
    return {};
}

// Each step takes the first child of that name and never goes back: if the first a lacks b but a
// second a has it, "a/b" finds nothing. An empty path returns this node.
XmlNode XmlNode::select(std::string_view path) const {
    XmlNode cur = *this;
    while (cur && !path.empty()) {
        const size_t slash = path.find('/');
        cur = cur.child(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return cur;
}

struct XmlDocument::Impl {
    pugi::xml_document doc;
};

XmlDocument::XmlDocument() : impl_(std::make_unique<Impl>()) {}
// Defaulted here, below Impl, because destroying what impl_ holds needs the complete type.
XmlDocument::~XmlDocument() = default;
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;

XmlDocument XmlDocument::Parse(std::string_view text) {
    XmlDocument d;
    // No DOCTYPE/entity expansion beyond the predefined entities: pugixml never fetches or
    // expands external entities, so a document cannot reach files or the network.
    pugi::xml_parse_result r = d.impl_->doc.load_buffer(
        text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single,
        pugi::encoding_utf8);
    d.ok_ = static_cast<bool>(r);
    if (!d.ok_) {
        d.error_ = std::string(r.description()) + " at offset " + std::to_string(r.offset);
    } else if (!d.impl_->doc.document_element()) {
        d.ok_ = false;
        d.error_ = "Root element is missing.";
    } else if (ElementDepth(d.impl_->doc, kMaxDepth) > kMaxDepth) {
        d.ok_ = false;
        d.error_ = "Elements nest deeper than " + std::to_string(kMaxDepth) + " levels.";
        // Drops the rejected tree, so root() then shows an empty document.
        d.impl_->doc.reset();
    }
    return d;
}

// Gives the document node, not the root element, so a path from here starts with the root
// element's name.
XmlNode XmlDocument::root() const {
    return XmlNode(impl_->doc.internal_object());
}

}  // namespace engine
