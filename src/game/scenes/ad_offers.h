#pragma once
#include <functional>
#include <string>

namespace engine {
class Object;
}  // namespace engine
class AS_Yonetim;
class OE_Butonlar;
class OyunYonet;

// The scene data of the rewarded-ad placements: one object each, always shown so their frame
// steps run, with their references filled, and the +100 fly-ins they play.
namespace game {

// A button's click that asks the placement object named `placement` under `scope` to show its
// ad. The placement is looked up at the click, so the button may be built before it.
std::function<void()> offerAd(engine::Object& scope, const std::string& placement);

// Names of the placement objects.
inline constexpr const char* kAdAsOdullu = "adAsOdullu";
inline constexpr const char* kAdGoDevamOdulu = "adGoDevamOdulu";
inline constexpr const char* kAdOeClaimx3Odullu = "adOeClaimx3Odullu";
inline constexpr const char* kAdOeOdullu100 = "adOeOdullu100";
inline constexpr const char* kAdOeShowNextOdullu = "adOeShowNextOdullu";

// The game screen's four placements and its +100 fly-in (which the manager ends once it is above
// local y 613), after every panel they refer to.
void buildGameScreenAds(engine::Object& canvas, OyunYonet& manager, OE_Butonlar& handlers);
// The main screen's placement and its +100 fly-in onto the balance; `notice` is the screen's
// short message.
void buildMainScreenAd(engine::Object& canvas, AS_Yonetim& manager, engine::Object& notice);

}  // namespace game
