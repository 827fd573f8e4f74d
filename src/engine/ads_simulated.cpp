#include "engine/ads_simulated.h"

#include <algorithm>
#include <array>

#include "engine/ads_overlay.h"
#include "engine/runtime.h"

namespace engine {

namespace {

// Deadlines are met by a whole number of fixed steps even where the float sum of the steps
// falls a hair short of them.
constexpr float kSlack = 1e-4f;

bool reached(float now, float deadline) {
    return now + kSlack >= deadline;
}

struct OutcomeName {
    AdOutcome outcome;
    const char* name;
};
constexpr OutcomeName kOutcomes[] = {{AdOutcome::Reward, "reward"},
                                     {AdOutcome::Close, "close"},
                                     {AdOutcome::Fail, "fail"},
                                     {AdOutcome::Unfilled, "unfilled"}};

enum class AdState { New, Loading, Loaded, Unfilled, Showing, Failed, Closed };

const char* stateName(AdState s) {
    switch (s) {
        case AdState::New:
            return "new";
        case AdState::Loading:
            return "loading";
        case AdState::Loaded:
            return "loaded";
        case AdState::Unfilled:
            return "unfilled";
        case AdState::Showing:
            return "showing";
        case AdState::Failed:
            return "failed";
        case AdState::Closed:
            return "closed";
    }
    return "?";
}

}  // namespace

bool parseAdOutcome(const std::string& text, AdOutcome& outcome) {
    for (const OutcomeName& o : kOutcomes)
        if (text == o.name) {
            outcome = o.outcome;
            return true;
        }
    return false;
}

const char* adOutcomeName(AdOutcome outcome) {
    for (const OutcomeName& o : kOutcomes)
        if (o.outcome == outcome) return o.name;
    return "?";
}

class SimulatedAd;

// What the network and its ads share: an ad outlives the network object when the runtime is given
// another network while the game still holds it.
struct SimulatedAdNetwork::Shared {
    Shared(Runtime& r, AdOutcome o, HouseAd h, Timing t)
        : rt(r), outcome(o), house(std::move(h)), timing(t) {}
    float now() const { return rt.time().time(); }
    void finishShowing();
    void showCountdown() {
        if (Object* o = overlay.get())
            ad_overlay::showCountdown(*o, shownAt + timing.countdownSeconds - now(),
                                      timing.countdownSeconds, rewarded);
    }

    Runtime& rt;
    AdOutcome outcome;
    HouseAd house;
    Timing timing;
    int nextId = 1;
    std::vector<std::weak_ptr<SimulatedAd>> ads;

    // The one ad on screen, held until it closes even when the game lets go of it.
    std::shared_ptr<SimulatedAd> showing;
    AdOutcome showOutcome = AdOutcome::Reward;
    float shownAt = 0;
    bool rewarded = false;
    float rewardedAt = 0;
    // The close control asks; the next frame closes, as the control must not be destroyed inside
    // its own click.
    bool closeAsked = false;
    ObjectRef overlay;
    // What the last ad came to, said for a moment after it closed.
    ObjectRef note;
    float noteEndsAt = 0;
};

class SimulatedAd : public RewardedAd, public std::enable_shared_from_this<SimulatedAd> {
  public:
    SimulatedAd(std::shared_ptr<SimulatedAdNetwork::Shared> network, int id, std::string unit)
        : net_(std::move(network)), id_(id), unit_(std::move(unit)) {}

    void subscribe(AdEvent event, Handler handler) override {
        handlers_[static_cast<size_t>(event)].push_back(std::move(handler));
    }

    void load(const AdRequest&) override {
        // A load under way goes on; a loaded or showing ad has nothing to fetch.
        if (destroyed_ || state_ == AdState::Loading || state_ == AdState::Loaded ||
            state_ == AdState::Showing)
            return;
        state_ = AdState::Loading;
        loadEndsAt_ = net_->now() + net_->timing.loadSeconds;
    }

    bool isLoaded() const override { return !destroyed_ && state_ == AdState::Loaded; }

    void show() override {
        if (!isLoaded()) return;
        SimulatedAdNetwork::Shared& n = *net_;
        // One ad on screen at a time. An ad that cannot show is used up, as a real one is.
        if (n.showing) return report(AdEvent::FailedToShow);
        if (n.outcome == AdOutcome::Fail || n.outcome == AdOutcome::Unfilled) {
            state_ = AdState::Failed;
            return report(AdEvent::FailedToShow);
        }
        state_ = AdState::Showing;
        n.showing = shared_from_this();
        n.showOutcome = n.outcome;
        n.shownAt = n.now();
        n.rewarded = false;
        n.closeAsked = false;
        showOverlay();
    }

    void destroy() override { destroyed_ = true; }

    // Hands the event's handlers to the main thread, in the order they subscribed.
    void report(AdEvent event) {
        std::vector<Handler> handlers = handlers_[static_cast<size_t>(event)];
        if (handlers.empty()) return;
        net_->rt.post([handlers = std::move(handlers)] {
            for (const Handler& h : handlers)
                if (h) h();
        });
    }

    // Puts the overlay over the current scene, again after a scene load took it away.
    void showOverlay() {
        SimulatedAdNetwork::Shared& n = *net_;
        Object* root = n.rt.root();
        if (!root || n.overlay) return;
        std::weak_ptr<SimulatedAdNetwork::Shared> weak = net_;
        Object& overlay = ad_overlay::build(*root, n.house, [weak] {
            if (auto s = weak.lock()) s->closeAsked = true;
        });
        n.overlay = &overlay;
        n.showCountdown();
    }

    void finishLoad() {
        if (state_ == AdState::Loading && reached(net_->now(), loadEndsAt_))
            state_ = net_->outcome == AdOutcome::Unfilled ? AdState::Unfilled : AdState::Loaded;
    }

    void setState(AdState s) { state_ = s; }
    void forget() {
        destroyed_ = true;
        state_ = state_ == AdState::Showing ? AdState::Closed : state_;
    }
    SimulatedAdNetwork::AdInfo info() const { return {id_, unit_, stateName(state_), destroyed_}; }

  private:
    std::shared_ptr<SimulatedAdNetwork::Shared> net_;
    int id_;
    std::string unit_;
    AdState state_ = AdState::New;
    float loadEndsAt_ = 0;
    bool destroyed_ = false;
    std::array<std::vector<Handler>, 3> handlers_;
};

void SimulatedAdNetwork::Shared::finishShowing() {
    std::shared_ptr<SimulatedAd> ad = std::move(showing);
    showing.reset();
    if (Object* o = overlay.get()) {
        // Said on screen, not only to the game: the reward came, or closing early lost it.
        if (Object* root = o->parent()) {
            if (Object* old = note.get()) old->destroy();
            note = &ad_overlay::buildNote(*root, rewarded);
            noteEndsAt = now() + ad_overlay::kNoteSeconds;
        }
        o->destroy();
    }
    overlay = ObjectRef();
    if (!ad) return;
    ad->setState(AdState::Closed);
    ad->report(AdEvent::Closed);
}

SimulatedAdNetwork::SimulatedAdNetwork(Runtime& runtime, AdOutcome outcome, HouseAd house,
                                       Timing timing)
    : shared_(std::make_shared<Shared>(runtime, outcome, std::move(house), timing)) {}

SimulatedAdNetwork::~SimulatedAdNetwork() {
    // The ad on screen holds the shared part; letting it go breaks that circle.
    if (Object* o = shared_->overlay.get()) o->destroy();
    shared_->showing.reset();
}

std::shared_ptr<RewardedAd> SimulatedAdNetwork::createRewardedAd(const std::string& adUnitId) {
    auto ad = std::make_shared<SimulatedAd>(shared_, shared_->nextId++, adUnitId);
    shared_->ads.push_back(ad);
    return ad;
}

void SimulatedAdNetwork::frame() {
    Shared& n = *shared_;
    if (Object* note = n.note.get()) {
        const float left = n.noteEndsAt - n.now();
        if (left <= 0) {
            note->destroy();
            n.note = ObjectRef();
        } else {
            ad_overlay::fadeNote(*note, left / 0.3f);
        }
    }
    std::erase_if(n.ads, [](const std::weak_ptr<SimulatedAd>& w) { return w.expired(); });
    for (const auto& w : n.ads)
        if (auto ad = w.lock()) ad->finishLoad();

    if (!n.showing) return;
    // A full-screen ad has the keyboard, the back key included, to itself.
    n.rt.input().takeKeyboard();
    n.showing->showOverlay();
    const float now = n.now();
    const Timing& t = n.timing;
    if (n.closeAsked) return n.finishShowing();
    if (!n.rewarded) {
        if (n.showOutcome == AdOutcome::Close && reached(now, n.shownAt + t.closeAfterSeconds))
            return n.finishShowing();
        if (n.showOutcome == AdOutcome::Reward && reached(now, n.shownAt + t.countdownSeconds)) {
            n.rewarded = true;
            n.rewardedAt = now;
            n.showing->report(AdEvent::EarnedReward);
        }
    }
    if (n.rewarded && reached(now, n.rewardedAt + t.lingerSeconds)) return n.finishShowing();
    n.showCountdown();
}

void SimulatedAdNetwork::processStart() {
    Shared& n = *shared_;
    // The old process's scene is gone, and with it the overlay; its ads report nothing more.
    for (const auto& w : n.ads)
        if (auto ad = w.lock()) ad->forget();
    n.ads.clear();
    n.showing.reset();
    n.overlay = ObjectRef();
    n.note = ObjectRef();
    n.closeAsked = false;
    n.nextId = 1;
}

void SimulatedAdNetwork::setOutcome(AdOutcome outcome) {
    shared_->outcome = outcome;
}

AdOutcome SimulatedAdNetwork::outcome() const {
    return shared_->outcome;
}

bool SimulatedAdNetwork::showing() const {
    return shared_->showing != nullptr;
}

void SimulatedAdNetwork::pressClose() {
    if (shared_->showing) shared_->closeAsked = true;
}

std::vector<SimulatedAdNetwork::AdInfo> SimulatedAdNetwork::list() const {
    std::vector<AdInfo> out;
    for (const auto& w : shared_->ads)
        if (auto ad = w.lock()) out.push_back(ad->info());
    return out;
}

}  // namespace engine
