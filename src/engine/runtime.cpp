#include "engine/runtime.h"

#include <filesystem>

#include "engine/behaviour.h"

namespace engine {

// Marks the game's own code running for as long as it lives (nested calls keep the mark).
struct GameRuns {
    explicit GameRuns(Runtime& rt) : rt_(rt), was_(rt.inside_) {
        rt_.inside_ = true;
        rt_.input_.setMuted(true);
    }
    ~GameRuns() {
        rt_.inside_ = was_;
        rt_.input_.setMuted(was_);
    }
    GameRuns(const GameRuns&) = delete;
    GameRuns& operator=(const GameRuns&) = delete;
    Runtime& rt_;
    bool was_;
};

Runtime::Runtime(Options options) : options_(std::move(options)), random_(options_.seed) {
    input_.setView(options_.viewWidth, options_.viewHeight);
    setAdNetwork(nullptr);
    setGamesService(nullptr);
}

Runtime::~Runtime() {
    stop();
}

void Runtime::setAdNetwork(std::unique_ptr<AdNetwork> network) {
    ads_ = network ? std::move(network) : std::make_unique<NoAdNetwork>();
}

void Runtime::setGamesService(std::unique_ptr<GamesService> service) {
    games_ = service ? std::move(service) : std::make_unique<LocalGamesService>(*this);
}

void Runtime::setObserver(RuntimeObserver* observer) {
    observer_ = observer;
    if (observer)
        input_.setListener([this](const InputEvent& e) {
            if (observer_) observer_->inputEvent(*this, e);
        });
    else
        input_.setListener(nullptr);
}

void Runtime::postAppEvent(AppEvent e) {
    appEvents_.push_back(e);
    if (observer_ && !inside_) observer_->appEvent(*this, e);
}

void Runtime::post(std::function<void()> callback) {
    std::lock_guard lock(callbacksMutex_);
    callbacks_.push_back(std::move(callback));
}

void Runtime::registerScene(const std::string& name, SceneBuilder builder) {
    scenes_[name] = std::move(builder);
}

std::vector<std::string> Runtime::sceneNames() const {
    std::vector<std::string> out;
    for (auto& [name, b] : scenes_) out.push_back(name);
    return out;
}

bool Runtime::start(const std::string& firstScene, std::string& error) {
    stop();
    if (!hasScene(firstScene)) {
        error = "unknown scene \"" + firstScene + "\"";
        return false;
    }
    if (options_.memoryStore) {
        store_ = std::make_unique<MemoryStore>();
    } else {
        std::string why = DataFolder::prepare(options_.data.root());
        if (!why.empty()) {
            error = why;
            return false;
        }
        auto sql = SqliteStore::open(options_.data.file("prefs.sqlite3"), log_, error);
        if (!sql) return false;
        store_ = std::move(sql);
    }
    store_->setLog(&log_);
    store_->setClock(&time_);
    time_.reset();
    input_.reset();
    audio_.reset();
    quitRequested_ = false;
    appEvents_.clear();
    {
        std::lock_guard lock(callbacksMutex_);
        callbacks_.clear();
    }
    ads_->processStart();
    log_.clearOnceKeys();
    presentation_ = {};
    if (observer_) observer_->processStarted(*this, firstScene);
    GameRuns runs(*this);
    games_->onProcessStart();
    if (processStart_) processStart_();
    buildScene(firstScene);
    return true;
}

void Runtime::stop() {
    if (observer_ && root_) observer_->processStopping(*this);
    if (store_) store_->commit();
    root_.reset();
    looked_ = false;
    order_.clear();
    current_.clear();
    pendingLoad_.clear();
    store_.reset();
}

bool Runtime::copyData(const DataFolder& to, std::string& error) const {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The shared-memory index is left behind: the copy's first connection rebuilds it from
    // the journal.
    for (const fs::directory_entry& e : fs::directory_iterator(options_.data.root(), ec)) {
        const std::string name = e.path().filename().string();
        if (name.ends_with("-shm") || !e.is_regular_file()) continue;
        fs::copy_file(e.path(), to.root() / name, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            error = "cannot copy " + e.path().string() + ": " + ec.message();
            return false;
        }
    }
    if (ec) {
        error = "cannot read " + options_.data.root().string() + ": " + ec.message();
        return false;
    }
    return true;
}

bool Runtime::continueOn(const DataFolder& copy, std::string& error) {
    if (options_.memoryStore || !store_) {
        error = "no data folder to go on with";
        return false;
    }
    auto sql = SqliteStore::open(copy.file("prefs.sqlite3"), log_, error);
    if (!sql) return false;
    static_cast<void>(store_.release());
    store_ = std::move(sql);
    store_->setLog(&log_);
    store_->setClock(&time_);
    options_.data = copy;
    return true;
}

void Runtime::abandon() {
    // Left open and unwritten, as a killed process leaves its database.
    static_cast<void>(store_.release());
    root_.reset();
    looked_ = false;
    order_.clear();
    current_.clear();
    pendingLoad_.clear();
}

void Runtime::loadScene(const std::string& name) {
    if (!hasScene(name)) {
        log_.info("load of unknown scene \"" + name + "\" ignored");
        return;
    }
    pendingLoad_ = name;
}

std::vector<Behaviour*> Runtime::behavioursInTreeOrder(bool shownOnly) {
    std::vector<Behaviour*> out;
    if (!root_) return out;
    auto visit = [&](auto& self, Object& o) -> void {
        if (shownOnly && !o.activeSelf()) return;
        for (auto& b : o.behaviours()) {
            if (!b->runtime_) b->runtime_ = this;
            out.push_back(b.get());
        }
        for (auto& c : o.children())
            if (c->actorsInSubtree()) self(self, *c);
    };
    visit(visit, *root_);
    return out;
}

uint64_t Runtime::pictureChanges() {
    const uint64_t count = pictures_.look(root_.get());
    looked_ = !inside_;
    return count;
}

void Runtime::buildScene(const std::string& name) {
    // The old scene goes first: its objects are destroyed and every handle to them empties.
    root_.reset();
    looked_ = false;
    order_.clear();
    input_.reset();
    root_ = Object::create(name);
    current_ = name;
    scenes_[name](*this, *root_);
    // Animators that play when shown start with the scene for what is shown from the outset.
    auto startShown = [](auto& self, engine::Object& o) -> void {
        if (!o.activeSelf()) return;
        if (Animator* a = o.animator(); a && !a->playOnShow.empty()) a->play(a->playOnShow);
        for (auto& c : o.children()) self(self, *c);
    };
    startShown(startShown, *root_);
    auto all = behavioursInTreeOrder(false);
    for (Behaviour* b : all) b->awake();
    for (Behaviour* b : all)
        if (b->object().activeInHierarchy()) b->onShow();
    for (Behaviour* b : all) b->start();
}

void Runtime::deliverAppEvents() {
    std::vector<AppEvent> events;
    events.swap(appEvents_);
    for (AppEvent e : events) {
        for (Behaviour* b : behavioursInTreeOrder(false)) {
            switch (e) {
                case AppEvent::Quit:
                    b->onAppQuit();
                    break;
                case AppEvent::FocusLost:
                    b->onAppFocus(false);
                    break;
                case AppEvent::FocusGained:
                    b->onAppFocus(true);
                    break;
                case AppEvent::Pause:
                    b->onAppPause(true);
                    break;
                case AppEvent::Resume:
                    b->onAppPause(false);
                    break;
            }
        }
        // What the game stored for the event must be on disk before the OS may kill us.
        if (e == AppEvent::Quit || e == AppEvent::Pause || e == AppEvent::FocusLost)
            if (store_) store_->commit();
        if (e == AppEvent::Quit) quitRequested_ = true;
    }
}

bool Runtime::walkReady() {
    // A tree that keeps changing (blocks moving between parents frame after frame) is walked as
    // it stands; once it held still from one walk to the next it is laid out for the frames to
    // come.
    if (!order_.current(*root_) && root_->treeVersion() == walkedVersion_) order_.refresh(*root_);
    walkedVersion_ = root_->treeVersion();
    return order_.current(*root_);
}

template <class Fn>
void Runtime::forEachShownActor(bool laidOut, Fn&& fn) {
    if (laidOut) return order_.forEachShownActor(fn);
    auto visit = [&](auto& self, Object& o) -> void {
        if (!o.activeSelf()) return;
        if (!o.behaviours().empty() || o.animator() || o.particles()) fn(0, o);
        for (auto& c : o.children())
            if (c->actorsInSubtree()) self(self, *c);
    };
    visit(visit, *root_);
}

void Runtime::frame(float dt) {
    if (!root_) return;
    if (observer_) observer_->frameStarting(*this, dt);
    GameRuns runs(*this);
    time_.advance(dt);
    audio_.advance(dt);
    // What an app event does comes before the input: then the scene is no longer the one looked
    // at, and so after the input, which steps, posted work and loads follow.
    const bool appEvents = !appEvents_.empty();
    deliverAppEvents();
    input_.deliver(*root_, looked_ && !appEvents ? pictures_.hitCount() : 0);
    looked_ = false;
    ads_->frame();
    // What arrives while these run waits for the next frame.
    std::vector<std::function<void()>> callbacks;
    {
        std::lock_guard lock(callbacksMutex_);
        callbacks.swap(callbacks_);
    }
    for (auto& cb : callbacks) cb();

    // The steps of the behaviours shown now, in tree order. Each is checked again before it
    // runs, as a step before it may hide, move or destroy its object: each keeps a handle to
    // its object, made once a layout (or once a frame while the tree keeps changing).
    steps_.clear();
    handles_.clear();
    const bool laidOut = walkReady();
    forEachShownActor(laidOut, [&](uint32_t node, Object& o) {
        if (!laidOut) {
            node = static_cast<uint32_t>(handles_.size());
            handles_.push_back(o.weak_from_this());
        }
        for (auto& b : o.behaviours()) {
            if (!b->runtime_) b->runtime_ = this;
            steps_.push_back({b.get(), &o, node});
        }
    });
    std::vector<Step> steps;
    steps.swap(steps_);
    for (const Step& s : steps) {
        const bool alive = laidOut ? order_.alive(s.node) : !handles_[s.node].expired();
        if (alive && s.object->activeInHierarchy()) s.behaviour->update();
    }
    steps.swap(steps_);

    // Animators and particles of shown objects move on, in the tree the steps left.
    forEachShownActor(walkReady(), [&](uint32_t, Object& o) {
        if (Animator* a = o.animator()) a->advance(o, dt);
        if (Particles* p = o.particles()) p->advance(dt);
    });

    if (!pendingLoad_.empty()) {
        std::string next;
        next.swap(pendingLoad_);
        buildScene(next);
    }
    if (store_ && store_->dirty()) store_->commit();
    if (observer_) observer_->frameEnded(*this);
}

}  // namespace engine
