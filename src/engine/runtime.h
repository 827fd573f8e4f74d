#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/ads.h"
#include "engine/audio.h"
#include "engine/games_service.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/observer.h"
#include "engine/picture.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/storage.h"
#include "engine/time.h"
#include "engine/tree_order.h"

namespace engine {

class Runtime;
using SceneBuilder = std::function<void(Runtime&, Object& root)>;

enum class AppEvent { Quit, FocusLost, FocusGained, Pause, Resume };

// How the player wants the game shown, beyond what the game itself decides: read by the
// frontends when they draw, set by the game's settings (and the command line). None of it
// changes a rule or a timing of the game.
struct Presentation {
    bool reducedMotion = false;  // no particles, glows or flashes
    bool fullscreen = false;     // the window fills the screen
};

// The platform the game runs on: one scene at a time, stepped frame by frame.
class Runtime {
  public:
    struct Options {
        DataFolder data;
        bool memoryStore = false;  // unit tests: no database file
        uint64_t seed = 1;
        float viewWidth = 720, viewHeight = 1280;
        bool reducedMotion = false;  // asked for on the command line, whatever is stored
    };
    explicit Runtime(Options options);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    void registerScene(const std::string& name, SceneBuilder builder);
    bool hasScene(const std::string& name) const { return scenes_.count(name) != 0; }
    std::vector<std::string> sceneNames() const;
    // Run at every process start, once the store is open and before the first scene is built:
    // resets process-wide statics and loads what the game keeps across processes.
    void setProcessStart(std::function<void()> hook) { processStart_ = std::move(hook); }

    // Starts the process: statics reset, store opened, the first scene built and created at
    // game time 0. Returns false with `error` when the store cannot be opened or the scene is
    // unknown.
    bool start(const std::string& firstScene, std::string& error);
    // Ends the process as the OS would: the store commits and closes, the scene is destroyed.
    void stop();
    // Copies what a data folder holds, as it stands after a frame (every commit has ended), into
    // `to`: the database and its journal, the board file. For trying many futures of one game.
    bool copyData(const DataFolder& to, std::string& error) const;
    // Goes on with this very process on such a copy: for a child of a fork. The store open on
    // the old folder is left open, never written or closed again (it is the parent's too).
    // False with `error` when the copy's store cannot be opened.
    bool continueOn(const DataFolder& copy, std::string& error);
    // Ends the process as a kill would: what the store has not committed is never written and
    // its database is never closed (a leak, for a process that exits next), and the scene is
    // gone. The runtime can be started again.
    void abandon();
    bool running() const { return root_ != nullptr; }

    void frame(float dt);

    // Loads a scene by name at the end of the current frame.
    void loadScene(const std::string& name);
    bool isLoaded(const std::string& name) const { return current_ == name; }
    const std::string& sceneName() const { return current_; }
    Object* root() const { return root_.get(); }
    Object* find(const std::string& name) const { return root_ ? root_->find(name) : nullptr; }
    // How many times the scene's picture has changed, looked at now (see PictureChanges): a
    // painter that saw this count last paints nothing new by painting again.
    // A look between frames also tells the next frame's input what the scene is, so that the
    // resting pointer is tested again only when something could have come under it.
    uint64_t pictureChanges();

    void postAppEvent(AppEvent e);
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Work another part of the runtime (ads, games service) hands to the main thread; runs at
    // the next frame between input and the behaviours' frame steps, never inside the call that
    // posts it. Safe from any thread.
    void post(std::function<void()> callback);

    Time& time() { return time_; }
    Input& input() { return input_; }
    Audio& audio() { return audio_; }
    Random& random() { return random_; }
    Log& log() { return log_; }
    Presentation& presentation() { return presentation_; }
    KeyValueStore& prefs() { return *store_; }
    const DataFolder& data() const { return options_.data; }
    // The rewarded-ad network and the games service; the frontends may put their own in place
    // before the game starts (an empty one puts back the default: no ads, the local stand-in).
    AdNetwork& ads() { return *ads_; }
    void setAdNetwork(std::unique_ptr<AdNetwork> network);
    GamesService& games() { return *games_; }
    void setGamesService(std::unique_ptr<GamesService> service);
    const Options& options() const { return options_; }
    // Someone who hears what reaches the game from outside (a recorder); null for none. The
    // observer must outlive the runtime or be taken away first.
    void setObserver(RuntimeObserver* observer);
    RuntimeObserver* observer() const { return observer_; }

  private:
    void buildScene(const std::string& name);
    void deliverAppEvents();
    std::vector<Behaviour*> behavioursInTreeOrder(bool shownOnly);

    Options options_;
    std::map<std::string, SceneBuilder> scenes_;
    std::function<void()> processStart_;
    std::shared_ptr<Object> root_;
    std::string current_;
    std::string pendingLoad_;
    std::vector<AppEvent> appEvents_;
    std::mutex callbacksMutex_;
    std::vector<std::function<void()>> callbacks_;
    bool quitRequested_ = false;

    Time time_;
    Input input_;
    Audio audio_;
    Random random_;
    Log log_;
    Presentation presentation_;
    std::unique_ptr<AdNetwork> ads_;
    std::unique_ptr<GamesService> games_;
    std::unique_ptr<KeyValueStore> store_;
    RuntimeObserver* observer_ = nullptr;
    PictureChanges pictures_;
    // The acting objects in draw order for the frame's walks, and the steps of one frame (kept
    // for their room).
    struct Step {
        Behaviour* behaviour;
        Object* object;
        uint32_t node;  // its handle: in the layout, or among handles_
    };
    // Whether the frame's walks can use the layout (made now if the tree held still).
    bool walkReady();
    template <class Fn>
    void forEachShownActor(bool laidOut, Fn&& fn);
    TreeOrder order_;
    uint64_t walkedVersion_ = 0;
    std::vector<Step> steps_;
    std::vector<std::weak_ptr<Object>> handles_;
    // The game's own code is running (a frame, a scene's creation): what it hands the input or
    // posts as an app event comes from inside, and the observer does not hear it.
    bool inside_ = false;
    // The scene is as the last look at its picture saw it (nothing ran since but input).
    bool looked_ = false;
    friend struct GameRuns;
};

}  // namespace engine
