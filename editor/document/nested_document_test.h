// Tests' helper: documents nested as deep as asked.
#pragma once
#include <fstream>
#include <string>

#include "editor/document/document_codec.h"

// Writes a document of categories each inside the one before, `levels`
// deep, with the start-up settings.
inline void WriteNestedDocument(const std::string& file, int levels) {
    TMenuDocument doc;
    for (int i = 0; i < levels; ++i) {
        TDocumentNode& node = doc.Nodes.emplace_back();
        node.Level = i + 1;
        node.Text = "Level " + std::to_string(i + 1);
    }
    std::ofstream(file, std::ios::binary) << SerialiseMenuDocument(doc);
}
