#pragma once
#include <array>
#include <string>

#include "engine/color.h"

namespace engine {
class Log;
}

// The block value ladder: the constant table and the lookups every board reader goes through.
// The lookups read the ladder lists (ladder_lists.h), never this table directly, so they see
// exactly what was built.
//
// No lookup ever reads outside the lists. What they answer when the ladder has no entry:
//  - a step past the last one (a merge from "obl_512b" two up, or from "obl_inf") is clamped to
//    the last step, so such a merge makes "inf" — which ends the game anyway;
//  - a tag or number that is not on the ladder, any lookup while the lists are still empty, and a
//    direct step index outside the lists read as the "unknown" entry: step kNoStep, number 0,
//    tag "", text "", colour white (255, 255, 255, alpha 1). Number 0 scores nothing and equals no
//    ladder number, and tag "" equals no ladder tag, so the fault cannot pass for a real block.
// Each kind of fault is logged once through the optional log.
namespace ladder {

struct Step {
    const char* tag;
    float number;
    const char* text;
    float r, g, b;  // 0–255
};

inline constexpr int kStepCount = 40;
inline constexpr int kLastStep = kStepCount - 1;
inline constexpr int kNoStep = -1;

inline constexpr float kUnknownNumber = 0.0f;
inline constexpr engine::Color kUnknownColor{255.0f, 255.0f, 255.0f, 1.0f};

// From step 13 on the numbers follow the labels' decimal reading ("16k" is 16000); the last is the
// 32-bit float nearest to 10^12. Compared by exact float equality.
inline constexpr std::array<Step, kStepCount> kSteps{{
    {"obl_2", 2.0f, "2", 250, 66, 255},
    {"obl_4", 4.0f, "4", 69, 197, 66},
    {"obl_8", 8.0f, "8", 0, 178, 255},
    {"obl_16", 16.0f, "16", 31, 116, 242},
    {"obl_32", 32.0f, "32", 231, 50, 47},
    {"obl_64", 64.0f, "64", 181, 57, 255},
    {"obl_128", 128.0f, "128", 128, 128, 128},
    {"obl_256", 256.0f, "256", 236, 183, 17},
    {"obl_512", 512.0f, "512", 234, 105, 0},
    {"obl_1024", 1024.0f, "1024", 168, 17, 29},
    {"obl_2048", 2048.0f, "2048", 30, 164, 30},
    {"obl_4096", 4096.0f, "4096", 0, 120, 140},
    {"obl_8192", 8192.0f, "8192", 160, 0, 176},
    {"obl_16k", 16000.0f, "16k", 109, 31, 164},
    {"obl_32k", 32000.0f, "32k", 229, 82, 137},
    {"obl_64k", 64000.0f, "64k", 116, 200, 234},
    {"obl_128k", 128000.0f, "128k", 15, 137, 237},
    {"obl_256k", 256000.0f, "256k", 16, 108, 213},
    {"obl_512k", 512000.0f, "512k", 111, 48, 227},
    {"obl_1m", 1000000.0f, "1m", 248, 168, 48},
    {"obl_2m", 2000000.0f, "2m", 228, 104, 48},
    {"obl_4m", 4000000.0f, "4m", 128, 0, 0},
    {"obl_8m", 8000000.0f, "8m", 131, 195, 2},
    {"obl_16m", 16000000.0f, "16m", 61, 167, 139},
    {"obl_32m", 32000000.0f, "32m", 0, 120, 140},
    {"obl_64m", 64000000.0f, "64m", 254, 100, 100},
    {"obl_128m", 128000000.0f, "128m", 99, 210, 247},
    {"obl_256m", 256000000.0f, "256m", 243, 146, 208},
    {"obl_512m", 512000000.0f, "512m", 191, 9, 95},
    {"obl_1b", 1000000000.0f, "1b", 227, 220, 0},
    {"obl_2b", 2000000000.0f, "2b", 0, 115, 184},
    {"obl_4b", 4000000000.0f, "4b", 63, 227, 112},
    {"obl_8b", 8000000000.0f, "8b", 227, 125, 0},
    {"obl_16b", 16000000000.0f, "16b", 189, 225, 9},
    {"obl_32b", 32000000000.0f, "32b", 230, 83, 137},
    {"obl_64b", 64000000000.0f, "64b", 221, 23, 132},
    {"obl_128b", 128000000000.0f, "128b", 172, 31, 242},
    {"obl_256b", 256000000000.0f, "256b", 114, 52, 169},
    {"obl_512b", 512000000000.0f, "512b", 167, 62, 76},
    {"obl_inf", 999999995904.0f, "inf", 0, 0, 0},
}};

// The first milestone: a new highest block from here on opens the milestone panel and its
// diamonds, and the highest block on the board wears the crown.
inline constexpr int kMilestoneStep = 9;
inline constexpr float kMilestoneNumber = kSteps[kMilestoneStep].number;  // 1024

// Step of the first entry equal to the tag (case-sensitive), or kNoStep.
int stepOfTag(const std::string& tag, engine::Log* log = nullptr);
// Step of the first entry exactly equal to the number, or kNoStep (NaN matches nothing).
int stepOfNumber(float number, engine::Log* log = nullptr);

// The entries at a step; a step outside the lists reads as the unknown entry.
std::string tagAt(int step, engine::Log* log = nullptr);
float numberAt(int step, engine::Log* log = nullptr);
std::string textAt(int step, engine::Log* log = nullptr);
engine::Color colorAt(int step, engine::Log* log = nullptr);

// Number of the tag's step (VTagSayiCevir).
float tagNumber(const std::string& tag, engine::Log* log = nullptr);
// Number one step up: what a single merge makes (VTagSayi2Cevir). Clamped to the last step.
float tagNumberUp1(const std::string& tag, engine::Log* log = nullptr);
// Number two steps up: what a double or triple merge makes (VTagSayi3Cevir). Clamped likewise.
float tagNumberUp2(const std::string& tag, engine::Log* log = nullptr);

// Tag, label text and stored colour (0–255, alpha 1) of the number's step
// (VSayiTagCevir, VSayiTextCevir, VSayiColorCevir / VOESayiColorCevir).
std::string numberTag(float number, engine::Log* log = nullptr);
std::string numberText(float number, engine::Log* log = nullptr);
engine::Color numberColor(float number, engine::Log* log = nullptr);

// A stored ladder colour as painted: (r/255, g/255, b/255, 1), whatever alpha it carried.
engine::Color paintColor(const engine::Color& stored);
// The paint colour of the number's step (what VNewBlockColors / VOENewBlockColors paint).
engine::Color numberPaintColor(float number, engine::Log* log = nullptr);

}  // namespace ladder
