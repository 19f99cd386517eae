// The JSON and XML readers under every outside document (settings, remote values, catalogues,
// the partner feed): any bytes parse or are refused, and whatever parses can be walked and
// printed without recursion on its depth.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/services/JsonValue.h"
#include "platform/services/XmlDocument.h"

namespace {
void Walk(const engine::JsonValue& v, int budget) {
    if (budget <= 0)
        return;
    for (const auto& key : v.keys())
        Walk(v[key], budget - 1);
    for (size_t i = 0; i < v.size() && i < 8; ++i)
        Walk(v.at(i), budget - 1);
    (void)v.asString();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto json = engine::JsonValue::Parse(text)) {
        Walk(*json, engine::kMaxJsonDepth + 2);
        (void)json->Dump();
    }
    auto xml = engine::XmlDocument::Parse(text);
    if (xml.ok()) {
        std::vector<engine::XmlNode> todo{xml.root()};
        for (size_t n = 0; !todo.empty() && n < 4096; ++n) {
            engine::XmlNode node = todo.back();
            todo.pop_back();
            (void)node.name();
            (void)node.innerText();
            for (const auto& c : node.children())
                todo.push_back(c);
        }
        (void)xml.select("GamesConfig/Games").innerText();
    }
    return 0;
}
