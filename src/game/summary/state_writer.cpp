#include "game/summary/state_writer.h"

#include <algorithm>

namespace game {

void StateWriter::start() {
    text_.clear();
    pieces_.clear();
    wanted_.clear();
    all_ = true;
}

void StateWriter::start(std::vector<std::string> fields) {
    start();
    wanted_ = std::move(fields);
    all_ = false;
}

bool StateWriter::wants(std::string_view field) const {
    return all_ || std::find(wanted_.begin(), wanted_.end(), field) != wanted_.end();
}

void StateWriter::close() {
    if (!pieces_.empty() && pieces_.back().end == std::string::npos)
        pieces_.back().end = text_.size();
}

JsonText* StateWriter::field(std::string_view name) {
    close();
    if (!wants(name)) return nullptr;
    // Each field's value stands alone in the scratch text: no comma before it.
    text_.restart();
    pieces_.push_back({std::string(name), text_.size(), std::string::npos});
    return &text_;
}

void StateWriter::fields(const nlohmann::json& state) {
    for (auto it = state.begin(); it != state.end(); ++it)
        if (JsonText* t = field(it.key())) t->value(it.value());
}

void StateWriter::finish(std::string& out) {
    close();
    // The pieces' places in name order, by insertion (a few dozen, nearly in order already):
    // stable, so of two pieces of one name the later is the last of its run.
    order_.clear();
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        std::size_t at = order_.size();
        order_.push_back(i);
        for (; at > 0 && pieces_[i].name < pieces_[order_[at - 1]].name; --at)
            order_[at] = order_[at - 1];
        order_[at] = i;
    }
    std::size_t size = out.size() + 2;
    for (const Piece& p : pieces_) size += p.name.size() + 4 + (p.end - p.begin);
    out.reserve(size);
    out += '{';
    bool first = true;
    for (std::size_t k = 0; k < order_.size(); ++k) {
        const Piece& p = pieces_[order_[k]];
        if (k + 1 < order_.size() && pieces_[order_[k + 1]].name == p.name) continue;
        if (!first) out += ',';
        first = false;
        out += '"';
        out += p.name;
        out += "\":";
        out.append(scratch_, p.begin, p.end - p.begin);
    }
    out += '}';
}

}  // namespace game
