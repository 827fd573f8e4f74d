#include "game/gamescreen/OyunYonet.h"

#include "game/values/ladder.h"

std::vector<std::string> OyunYonet::blokTagList;
std::vector<float> OyunYonet::blokSayiList;
std::vector<std::string> OyunYonet::blokTextList;
std::vector<engine::Color> OyunYonet::blokRenkList;

void OyunYonet::buildLadder() {
    // New lists rather than clear(): an earlier screen's lists are replaced whole.
    std::vector<std::string> tags, texts;
    std::vector<float> numbers;
    std::vector<engine::Color> colours;
    tags.reserve(ladder::kStepCount);
    texts.reserve(ladder::kStepCount);
    numbers.reserve(ladder::kStepCount);
    colours.reserve(ladder::kStepCount);
    for (const ladder::Step& s : ladder::kSteps) {
        tags.emplace_back(s.tag);
        numbers.push_back(s.number);
        texts.emplace_back(s.text);
        colours.push_back(engine::Color{s.r, s.g, s.b, 1.0f});
    }
    blokTagList = std::move(tags);
    blokSayiList = std::move(numbers);
    blokTextList = std::move(texts);
    blokRenkList = std::move(colours);
}

void OyunYonet::clearLadder() {
    blokTagList = {};
    blokSayiList = {};
    blokTextList = {};
    blokRenkList = {};
}
