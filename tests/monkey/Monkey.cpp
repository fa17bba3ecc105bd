/*
 * Plays the game headless with random touches and reports stalls, negative scores, stages that run
 * backwards, memory growth and games that cannot be finished. run() puts a Stream in place of
 * std::cin's buffer, and the script runner pulls its lines from there. Each pull first checks what
 * the previous line did to the game, then hands out the next queued line, and plans more from the
 * current screen when the queue is empty. Random gestures alternate with a finisher that reads the
 * game's state and plays it to the result box. One seeded generator makes all the planner's
 * choices.
 */
#include "monkey/Monkey.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <streambuf>

#include "app/GameApplication.h"
#include "bugs/Ant.h"
#include "bugs/Ladybug.h"
#include "bugs/TowerDefenseManager.h"
#include "engine/core/Director.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/headless/HeadlessRuntime.h"
#include "engine/scene/Scene.h"
#include "game/SceneGame.h"
#include "gameover/GameOverBox.h"
#include "grownups/CookieEUBox.h"
#include "grownups/GrownUpsButton.h"
#include "grownups/GrownUpsPanel.h"
#include "grownups/VQNewAppInfo.h"
#include "grownups/VQParentGate.h"
#include "scenery/Background.h"
#include "scenes/SceneStart.h"
#include "support/TestPeer.h"
#include "table/Basket.h"
#include "table/Cup.h"
#include "table/Drink.h"
#include "table/FoodPlate.h"
#include "table/Plate.h"
#include "table/TableCloth.h"
#include "table/Thermos.h"
#include "ui/ButtonBase.h"
#include "ui/ButtonRound.h"

namespace monkey {
namespace {

using Clock = std::chrono::steady_clock;

// Finds a line such as "VmRSS:   51234 kB" and returns 51234: std::stol skips the blanks and stops
// at the unit. The colon in the key keeps a field from matching a longer name with the same
// beginning. Without the file or the field the result is 0, which the memory check takes as no
// reading.
long procStatusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
    return 0;
}

// The first child of the running scene, which callers cast to SceneStart or SceneGame. It is null
// when there is no scene or the scene is empty; a dynamic_cast of null is null again, so callers
// need no check of their own.
eng::Node* runningContent() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return scene->getChildren().front();
}

// The middle of a node's box on the screen.
bool middleOf(const eng::Node* node, eng::Point& out) {
    // The box is in the parent's coordinates, so it is the parent that converts the point. For a
    // null node `out` is left as it was, and callers must look at the result.
    if (!node) return false;
    const eng::Rect box = node->getBoundingBox();
    const eng::Point mid{box.getMidX(), box.getMidY()};
    out = node->getParent() ? node->getParent()->convertToWorldSpace(mid) : mid;
    return true;
}

// The start screen's grown-ups panel, when it has one.
GrownUpsPanel* panelOf(SceneStart* start) {
    for (eng::Node* child : start->getChildren())
        if (auto* panel = dynamic_cast<GrownUpsPanel*>(child)) return panel;
    return nullptr;
}

// Where a node's origin is on the screen.
eng::Point originOf(const eng::Node* node) {
    // Unlike middleOf(), this needs a node that is not null.
    return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

std::string point(eng::Point p) {
    // Rounds to a tenth of a unit. The same text goes to the game and to the script file, so a
    // replay touches exactly the same points.
    char text[48];
    std::snprintf(text, sizeof text, "%.1f %.1f", static_cast<double>(p.x), static_cast<double>(p.y));
    return text;
}

// One touch: the id ties its "down", "move" and "up" together, and `at` is where it is now.
struct Finger {
    int id;
    eng::Point at;
};

// Makes the script lines and keeps the report. Planning fills `_lines` with a whole gesture or
// finisher step at a time, and nextLine() hands it out line by line, so new plans are made only
// when the old one has been used up.
class Child {
public:
    explicit Child(const Settings& settings) : _settings(settings), _random(settings.seed) {
        if (!settings.scriptFile.empty()) {
            _script.open(settings.scriptFile);
            // Seed and frame size both belong in the replay command: the game is started with the
            // same seed, and the points were chosen for a screen of this shape.
            _script << "# A random child, seed " << settings.seed << ". Replay with:\n"
                    << "#   SDL_VIDEODRIVER=dummy picnic --headless --seed " << settings.seed << " --frame-size "
                    << settings.frameWidth << "x" << settings.frameHeight
                    << " --settings <a new file> --ad-server http://127.0.0.1:9 --script <this file>\n";
        }
    }

    // The next line of the stream, after checking what the last one did; "" ends it.
    std::string nextLine() {
        // Being asked for another line means that the last one has been carried out, so its effect
        // is checked first. If the queue is still empty after planning, the run is over; that
        // happens once "quit" has been handed out.
        check();
        if (_lines.empty()) plan();
        if (_lines.empty()) return {};
        std::string line = std::move(_lines.front());
        _lines.pop_front();
        count(line);
        if (_script) _script << line << '\n';
        return line;
    }

    Report& report() { return _report; }

private:
    // --- the checks between two lines -------------------------------------------------------

    void fail(const std::string& what) {
        // Failures are collected and the run goes on, so one run can report several. The gesture
        // and frame counts show how far the run had come.
        _report.failures.push_back("seed " + std::to_string(_settings.seed) + ", gesture " +
                                   std::to_string(_report.gestures) + ", frame " + std::to_string(_report.frames) +
                                   ": " + what);
    }

    void check() {
        const Clock::time_point now = Clock::now();
        // Only lines that run frames, or bring the game back to the foreground, are timed. At the
        // first call `_lastCheck` still has its zero default and there is no span to measure. The
        // span goes from one check to the next, so it includes making the line.
        if (_lastLineTook && _lastCheck.time_since_epoch().count() != 0) {
            const double took = std::chrono::duration<double>(now - _lastCheck).count();
            if (took > _settings.stallSeconds) fail("a frame took " + std::to_string(took) + " s");
        }
        _lastCheck = now;

        eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
        auto* game = dynamic_cast<SceneGame*>(runningContent());
        // Another scene clears the remembered stage, so a new game may begin at its first stage
        // without seeming to go back.
        if (scene != _scene) {
            _scene = scene;
            _stage = -1;
            if (game) ++_report.gamesStarted;
        }
        if (!game) return;
        // Stages only move forward along the game's order.
        const int stage = game->getStageIndex();
        if (stage < _stage) fail("the stage went back from " + std::to_string(_stage) + " to " + std::to_string(stage));
        // `_stage` still holds the value from before this check, so reaching the result is counted
        // once and not at every line while the box is up. The flag set here is what the finisher
        // waits for.
        if (game->getStage().kind == STAGE_KIND_GAME_OVER && stage != _stage) {
            ++_report.gamesEnded;
            _endedSinceFinish = true;
        }
        // Has to come after both comparisons. It keeps the highest stage reached in this scene.
        _stage = std::max(_stage, stage);
        const TowerDefenseManager* scores = TestPeer::_towerDefenseManager(game);
        if (scores && (scores->getScorePeeps() < 0 || scores->getScoreFriends() < 0))
            fail("a score is negative: guests " + std::to_string(scores->getScorePeeps()) + ", insects " +
                 std::to_string(scores->getScoreFriends()));
    }

    void count(const std::string& line) {
        _lastLineTook = line.rfind("frames", 0) == 0 || line == "foreground";
        // "frames " is seven characters long, so "frames 1" leaves "1" to be added.
        if (line.rfind("frames ", 0) == 0) _report.frames += std::stol(line.substr(7));
        // One line counts as one event, however many fingers it carries.
        for (const char* touch : {"down ", "move ", "up ", "cancel "})
            if (line.rfind(touch, 0) == 0) ++_report.events;
    }

    // --- what comes next ----------------------------------------------------------------------

    void plan() {
        // What has been sent is on disk before the next look at the screen, which may be what fails.
        if (_script) _script.flush();
        // A finish under way goes on to its end before another gesture is planned.
        if (_finishing) return finishStep();
        // Finishing does not raise the gesture count, so the count alone would start it over and
        // over: with finishEvery at 100, the count is still 100 when the first finish is done.
        // `_finishedAt` lets the run move on. finishEvery must not be zero.
        if (_report.gestures > 0 && _report.gestures % _settings.finishEvery == 0 &&
            !_finishedAt.count(_report.gestures))
            return startFinishing();
        if (_report.gestures >= _settings.gestures) {
            // The run closes with one more finish, unless one has already been made at this count.
            if (!_finishedAt.count(_report.gestures)) return startFinishing();
            return end();
        }
        ++_report.gestures;
        gesture();
        sampleMemory();
    }

    void end() {
        if (_ended) return;
        _ended = true;
        // Growth is measured from the first finished game, so what loads during that game does not
        // count. The check is skipped when no limit is set or no first reading could be taken.
        _report.lastRssKb = procStatusKb("VmRSS");
        if (_settings.maxGrowthKb > 0 && _report.firstRssKb > 0 &&
            _report.lastRssKb - _report.firstRssKb > _settings.maxGrowthKb)
            fail("memory grew from " + std::to_string(_report.firstRssKb) + " to " + std::to_string(_report.lastRssKb) +
                 " KiB");
        _lines.push_back("quit");
    }

    void sampleMemory() {
        if (_report.gestures % 100 != 0) return;
        // VmHWM is the system's own record of the highest use so far, so reading it at every
        // hundredth gesture misses no peak in between.
        _report.peakRssKb = std::max(_report.peakRssKb, procStatusKb("VmHWM"));
    }

    // Both ends are included, so roll(1, 100) gives a hundred equally likely values, and
    // chance(20) holds for 1 to 20. All choices draw from `_random`, so an added or reordered call
    // changes what a given seed plays.
    int roll(int from, int to) { return std::uniform_int_distribution<int>(from, to)(_random); }
    float rollf(float from, float to) { return std::uniform_real_distribution<float>(from, to)(_random); }
    bool chance(int percent) { return roll(1, 100) <= percent; }

    void frames(int n) {
        // Separate one-frame lines instead of a single "frames n", so that check() looks at the
        // game and times it after each frame. With n at 0 nothing is added.
        for (int i = 0; i < n; ++i) _lines.push_back("frames 1");
    }

    void event(const char* kind, const std::vector<Finger>& fingers) {
        // Puts all the fingers on one line, as the kind followed by id, x and y for each: "down 3
        // 120.0 88.5 7 40.0 300.0" sets two fingers down together.
        std::string line = kind;
        for (const Finger& f : fingers) line += " " + std::to_string(f.id) + " " + point(f.at);
        _lines.push_back(line);
    }

    // Things on the screen worth touching: buttons, the basket, the gate's answers, the table.
    std::vector<eng::Point> targets() const {
        // Points are returned instead of nodes, since a node may be gone by the time the planned
        // lines are played. `add` passes over null nodes; the checks around it guard the owners
        // whose members are read.
        std::vector<eng::Point> out;
        const auto add = [&out](const eng::Node* node) {
            eng::Point p;
            if (middleOf(node, p)) out.push_back(p);
        };
        eng::Node* content = runningContent();
        if (auto* start = dynamic_cast<SceneStart*>(content)) {
            if (TestPeer::_playButton(start)) add(TestPeer::_picture(TestPeer::_playButton(start)));
            if (TestPeer::_newAppInfo(start)) add(TestPeer::_picture(TestPeer::_newAppInfo(start)));
            // The gate's buttons are offered whether it is open or not, while the panel's are
            // offered only when it is open.
            if (TestPeer::_parentGate(start)) {
                for (ButtonBase* answer : TestPeer::_answerButtons(TestPeer::_parentGate(start)))
                    add(answer ? TestPeer::_face(answer) : nullptr);
                if (TestPeer::_closeButton(TestPeer::_parentGate(start)))
                    add(TestPeer::_face(TestPeer::_closeButton(TestPeer::_parentGate(start))));
            }
            if (TestPeer::_grownUpsButton(start)) add(TestPeer::_picture(TestPeer::_grownUpsButton(start)));
            if (GrownUpsPanel* panel = panelOf(start); panel && panel->isOpened()) {
                add(TestPeer::_music(panel).picture);
                add(TestPeer::_sound(panel).picture);
                if (TestPeer::_closeButton(panel)) add(TestPeer::_face(TestPeer::_closeButton(panel)));
            }
            if (TestPeer::_cookieBox(start)) {
                if (TestPeer::_okButton(TestPeer::_cookieBox(start)))
                    add(TestPeer::_face(TestPeer::_okButton(TestPeer::_cookieBox(start))));
                if (TestPeer::_seeMoreButton(TestPeer::_cookieBox(start)))
                    add(TestPeer::_face(TestPeer::_seeMoreButton(TestPeer::_cookieBox(start))));
            }
        } else if (auto* game = dynamic_cast<SceneGame*>(content)) {
            add(TestPeer::_homeButton(game));
            if (TestPeer::_basket(game))
                for (eng::Sprite* place : TestPeer::_placeAreas(TestPeer::_basket(game))) add(place);
            if (TestPeer::_tableCloth(game)) add(TestPeer::_clothPlace(TestPeer::_tableCloth(game)));
            for (Plate* plate : TestPeer::_plates(game)) {
                add(TestPeer::_place(plate));
                add(TestPeer::_picture(plate));
            }
            for (Cup* cup : TestPeer::_cups(game)) {
                add(TestPeer::_place(cup));
                add(TestPeer::_picture(cup));
                if (TestPeer::_drink(cup)) add(TestPeer::_base(TestPeer::_drink(cup)));
            }
            if (FoodPlate* serving = TestPeer::_foodPlate(game)) {
                add(TestPeer::_place(serving));
                add(TestPeer::_plate(serving));
                add(TestPeer::_lid(serving));
            }
            if (Thermos* thermos = TestPeer::_thermos(game)) {
                add(TestPeer::_top(thermos));
                add(TestPeer::_place(thermos));
            }
            for (Ant* ant : TestPeer::_ants(game)) out.push_back(originOf(ant));
            for (Ladybug* bug : TestPeer::_ladybugs(game)) out.push_back(originOf(bug));
            if (GameOverBox* box = TestPeer::_gameOverBox(game)) {
                if (TestPeer::_buttonHome(box)) add(TestPeer::_picture(TestPeer::_buttonHome(box)));
                if (TestPeer::_buttonRestart(box)) add(TestPeer::_picture(TestPeer::_buttonRestart(box)));
            }
            if (TestPeer::_background(game))
                for (eng::Sprite* addon : TestPeer::_addons(TestPeer::_background(game))) add(addon);
        }
        return out;
    }

    eng::Point somewhere(const std::vector<eng::Point>& aims) {
        // The screen is 320 units wide whatever the frame (a few units beyond its edges too).
        const float w = 320.0f;
        // Scales the height to the frame's shape: 640 x 960 gives 320 * 960 / 640 = 480.
        const float h = w * static_cast<float>(_settings.frameHeight) / static_cast<float>(_settings.frameWidth);
        // About two touches in three aim at something, up to 4 units off its point on each axis.
        // With no targets, or otherwise, the touch lands anywhere.
        if (!aims.empty() && chance(65)) {
            const eng::Point p = aims[static_cast<size_t>(roll(0, static_cast<int>(aims.size()) - 1))];
            return {p.x + rollf(-4, 4), p.y + rollf(-4, 4)};
        }
        return {rollf(-5, w + 5), rollf(-5, h + 5)};
    }

    void gesture() {
        // One gesture in a hundred sends the game away and brings it back. The return is queued
        // together with the departure, so no touch is planned in between.
        if (chance(1)) {
            _lines.push_back("background");
            frames(roll(0, 5));
            _lines.push_back("foreground");
            return;
        }
        const std::vector<eng::Point> aims = targets();
        const int r = roll(1, 100);
        // Out of 100 gestures about 40 use one finger, 20 use two, 25 use three to five and 15 use
        // six to ten. Ten is also the number of ids available below.
        const int count = r <= 40 ? 1 : r <= 60 ? 2 : r <= 85 ? roll(3, 5) : roll(6, 10);
        std::vector<int> ids(10);
        for (int i = 0; i < 10; ++i) ids[static_cast<size_t>(i)] = i;
        // Taking the first `count` of the shuffled ids keeps them distinct but in no order, so the
        // game cannot count on the first finger being 0.
        std::shuffle(ids.begin(), ids.end(), _random);
        std::vector<Finger> fingers;
        for (int i = 0; i < count; ++i) fingers.push_back({ids[static_cast<size_t>(i)], somewhere(aims)});
        if (count > 1 && chance(20)) fingers[1].at = fingers[0].at; // two fingers on one point

        const int kind = roll(1, 100);
        if (kind <= 35) { // taps: all at once, lifted in the same frame or a few later
            event("down", fingers);
            frames(roll(0, 3));
            event("up", fingers);
        } else if (kind <= 60) { // drags
            std::vector<Finger> to = fingers;
            for (Finger& f : to) f.at = somewhere(aims);
            event("down", fingers);
            const int moves = roll(2, 40);
            for (int m = 1; m <= moves; ++m) {
                // Runs from 1 / moves up to 1, so every finger covers its own path in equal steps
                // and has reached its goal at the last move. With four moves the steps are
                // quarters.
                const float t = static_cast<float>(m) / static_cast<float>(moves);
                std::vector<Finger> at = fingers;
                for (size_t i = 0; i < at.size(); ++i)
                    at[i].at = {fingers[i].at.x + (to[i].at.x - fingers[i].at.x) * t,
                                fingers[i].at.y + (to[i].at.y - fingers[i].at.y) * t};
                event("move", at);
                frames(1);
            }
            // The last event uses the goals themselves, with the same ids in the same order. About
            // one drag in seven is cancelled instead of lifted.
            event(chance(15) ? "cancel" : "up", to);
        } else if (kind <= 70) { // long holds
            event("down", fingers);
            frames(roll(30, 150));
            event("up", fingers);
        } else if (kind <= 80) { // flicks: far moves within a frame or two
            event("down", fingers);
            frames(1);
            for (int m = 0; m < 3; ++m) {
                // Each jump starts from the previous one, up to 120 units on each axis, and no
                // frame runs between the three moves. Fingers may well leave the screen.
                for (Finger& f : fingers) f.at = {f.at.x + rollf(-120, 120), f.at.y + rollf(-120, 120)};
                event("move", fingers);
            }
            event("up", fingers);
        } else if (kind <= 90) { // cancels: the system takes the touches away
            event("down", fingers);
            frames(roll(1, 10));
            for (Finger& f : fingers) f.at = {f.at.x + rollf(-20, 20), f.at.y + rollf(-20, 20)};
            event("move", fingers);
            event("cancel", fingers);
        } else { // one finger after another, lifted in another order
            for (const Finger& f : fingers) {
                event("down", {f});
                frames(roll(0, 5));
            }
            // Shuffled again, so the order of lifting does not depend on the order of pressing.
            std::shuffle(fingers.begin(), fingers.end(), _random);
            for (const Finger& f : fingers) {
                event("up", {f});
                frames(roll(0, 3));
            }
        }
        // By now all the fingers of the gesture have been lifted or cancelled, so the next one may
        // use any id. With 0 frames it follows at once, while the effects of this one are still
        // running.
        frames(roll(0, 25));
    }

    // --- the finisher: plays the game in progress (or a new one) to its result box ------------

    void startFinishing() {
        // Noted at the start, so plan() does not begin a second finish at this count. Clearing the
        // flag below means that only a game ending from now on counts, not one that random play
        // had already ended.
        _finishedAt.insert(_report.gestures);
        _finishing = true;
        _endedSinceFinish = false;
        _finishFrames = _report.frames;
        // The first step is made at once because plan() must leave something in the queue; an
        // empty one ends the stream.
        finishStep();
    }

    void tapAt(eng::Point p) {
        event("down", {{0, p}});
        frames(1);
        event("up", {{0, p}});
        frames(roll(6, 18));
    }

    // Twenty moves of one frame each, so a drag of 100 units goes 5 units a frame. The finger then
    // rests on the goal for three frames before it lifts.
    void dragFrom(eng::Point from, eng::Point to) {
        event("down", {{0, from}});
        for (int m = 1; m <= 20; ++m) {
            const float t = static_cast<float>(m) / 20.0f;
            event("move", {{0, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}}});
            frames(1);
        }
        for (int m = 0; m < 3; ++m) {
            event("move", {{0, to}});
            frames(1);
        }
        event("up", {{0, to}});
        frames(roll(6, 18));
    }

    void finishStep() {
        // 14,400 frames at 60 to the second.
        constexpr long kFinishFrames = 60L * 240; // four simulated minutes
        // Each call queues a single action for the screen as it is now, and plan() calls again
        // when those lines have been played. The finisher needs no memory of its own moves: it
        // goes by the state they led to.
        if (_endedSinceFinish) {
            _finishing = false;
            // Taken once, after the first finish that succeeds, as the starting point for the
            // growth check in end().
            if (_report.firstRssKb == 0) _report.firstRssKb = procStatusKb("VmRSS");
            frames(roll(10, 60));
            return;
        }
        if (_report.frames - _finishFrames > kFinishFrames) {
            auto* game = dynamic_cast<SceneGame*>(runningContent());
            fail(game ? "a game could not be played to its end (stuck in stage " +
                            std::to_string(game->getGameStage()) + ")"
                      : "no game could be started and played to its end");
            _finishing = false;
            // The single frame keeps the queue from being empty, so the run goes on after the
            // failure.
            return frames(1);
        }
        eng::Node* content = runningContent();
        if (auto* start = dynamic_cast<SceneStart*>(content)) {
            eng::Point p;
            // Whatever is open over the start screen is closed first, one per step: the cookie
            // box, the gate, then the panel. Play is tapped only when none of them is open.
            if (TestPeer::_cookieBox(start) && TestPeer::_cookieBox(start)->isOpened() &&
                middleOf(TestPeer::_face(TestPeer::_okButton(TestPeer::_cookieBox(start))), p))
                return tapAt(p);
            if (TestPeer::_parentGate(start) && TestPeer::_parentGate(start)->isOpened() &&
                middleOf(TestPeer::_face(TestPeer::_closeButton(TestPeer::_parentGate(start))), p))
                return tapAt(p);
            if (GrownUpsPanel* panel = panelOf(start);
                panel && panel->isOpened() && middleOf(TestPeer::_face(TestPeer::_closeButton(panel)), p))
                return tapAt(p);
            if (TestPeer::_playButton(start)) {
                tapAt(originOf(TestPeer::_playButton(start)));
                return frames(30);
            }
        } else if (auto* game = dynamic_cast<SceneGame*>(content)) {
            return finishGame(game);
        }
        // Reached on the start screen without a play button, or when the content is neither of the
        // two scenes: wait and look again.
        frames(30);
    }

    void finishGame(SceneGame* game) {
        const GameStage& stage = game->getStage();
        if (stage.kind == STAGE_KIND_GAME_OVER) { // a finished game: the next one must end too
            eng::Point p;
            if (middleOf(TestPeer::_picture(TestPeer::_buttonRestart(TestPeer::_gameOverBox(game))), p)) tapAt(p);
            return frames(60);
        }
        // Queued ahead of the action, but the points below are worked out now, so these frames
        // pass between looking and touching.
        frames(20); // the basket slides in, a lid lifts
        if (stage.laysTable()) return layFromBasket(game, stage.lays);
        FoodPlate* serving = TestPeer::_foodPlate(game);
        eng::Point p;
        if (serving->isLidOn() && middleOf(TestPeer::_lid(serving), p)) return tapAt(p);
        // Food goes to the first empty plate. When no plate is empty nothing is returned here, and
        // the steps below go on to the drinks and then to the eating.
        if (serving->isThereSomethingToEat())
            for (Plate* plate : TestPeer::_plates(game))
                if (plate->isEmpty()) return dragFrom(originOf(serving), originOf(plate));
        if (TestPeer::_thermos(game)->isFilled())
            for (Cup* cup : TestPeer::_cups(game))
                if (!cup->isFilled()) return dragFrom(originOf(TestPeer::_thermos(game)), originOf(cup));
        // Everything that can be served has been, so the seats are cleared one tap at a time, cups
        // before plates.
        for (Cup* cup : TestPeer::_cups(game))
            if (cup->isFilled()) return tapAt(originOf(cup));
        for (Plate* plate : TestPeer::_plates(game))
            if (!plate->isEmpty()) return tapAt(originOf(plate));
        frames(10);
    }

    // One piece of `item` from the first slot that can give one, to its place or the last seat
    // still without one.
    void layFromBasket(SceneGame* game, TABLE_ITEM item) {
        Basket* basket = TestPeer::_basket(game);
        for (int p = 0; p < Basket::SLOTS; ++p) {
            const auto place = BASKET_PLACES(p);
            // Only plates and cups depend on the slot. Other items pass both tests at once and are
            // taken from the first slot. If no slot can give one, nothing is added and the next
            // step tries again.
            if (item == TABLE_ITEM_PLATES && !basket->canGrabPlateForPlace(place)) continue;
            if (item == TABLE_ITEM_CUPS && !basket->canGrabCupForPlace(place)) continue;
            eng::Point from, to;
            middleOf(TestPeer::_placeAreas(basket)[static_cast<size_t>(p)], from);
            switch (item) {
                case TABLE_ITEM_CLOTH:
                    middleOf(TestPeer::_clothPlace(TestPeer::_tableCloth(game)), to);
                    break;
                case TABLE_ITEM_PLATES:
                    // There is no break, so the last plate still missing decides the goal.
                    for (Plate* plate : TestPeer::_plates(game))
                        if (!plate->isPlateOn()) to = originOf(plate);
                    break;
                case TABLE_ITEM_CUPS:
                    for (Cup* cup : TestPeer::_cups(game))
                        if (!cup->isCupOn()) to = originOf(cup);
                    break;
                case TABLE_ITEM_FOOD_PLATE:
                    to = originOf(TestPeer::_foodPlate(game));
                    break;
                case TABLE_ITEM_THERMOS:
                case TABLE_ITEM_NONE:
                    to = originOf(TestPeer::_thermos(game));
                    break;
            }
            return dragFrom(from, to);
        }
    }

    // A reference, so the settings must outlive this object, as they do in run().
    const Settings& _settings;
    std::mt19937 _random;
    std::ofstream _script;
    std::deque<std::string> _lines;
    Report _report;
    Clock::time_point _lastCheck{};
    bool _lastLineTook = false;
    // Only compared with the running scene, never followed, so it may point to one that is already
    // gone.
    const eng::Scene* _scene = nullptr;
    int _stage = -1;
    bool _finishing = false;
    bool _endedSinceFinish = false;
    long _finishFrames = 0;
    // Gesture counts at which a finish was started.
    std::set<long> _finishedAt;
    bool _ended = false;
};

// The stream as the script runner reads it: one line at a time, made when it is asked for.
class Stream : public std::streambuf {
public:
    explicit Stream(Child& child) : _child(child) {}

protected:
    int_type underflow() override {
        // Characters still unread are given again, so a repeated call does not skip a line.
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        // The read area points into `_line`, so the string has to stay unchanged until all of it
        // has been read; only then does this function replace it.
        _line = _child.nextLine();
        // An empty line stands for the end of the stream, so the planner must never queue one.
        if (_line.empty()) return traits_type::eof();
        _line += '\n';
        setg(_line.data(), _line.data(), _line.data() + _line.size());
        return traits_type::to_int_type(*gptr());
    }

private:
    Child& _child;
    std::string _line;
};

} // namespace

Report run(const Settings& settings) {
    const Clock::time_point began = Clock::now();
    Child child(settings);
    Stream stream(child);
    // From here on reading std::cin drives the planner. The old buffer is put back before `stream`
    // and `child` go out of scope, since std::cin would otherwise keep pointing at a destroyed
    // object.
    std::streambuf* saved = std::cin.rdbuf(&stream);

    eng::Options options;
    options.headless = true;
    // Makes the script runner read standard input, which is now the stream above.
    options.script = "-";
    options.seed = settings.seed;
    options.frameSize = {static_cast<float>(settings.frameWidth), static_cast<float>(settings.frameHeight)};
    options.settingsFile = settings.settingsFile;
    options.resourcesDir = settings.resourcesDir;
    // A port on this machine, the same as in the replay command, so the run asks nothing of an
    // outside ad server.
    options.adServer = "http://127.0.0.1:9";
    eng::installHeadlessRuntime();
    GameApplication app;
    const int status = eng::runApplication(app, options);
    std::cin.rdbuf(saved);

    Report report = child.report();
    report.exitStatus = status;
    // A run that ended badly counts as a failure even if no check between the lines found
    // anything.
    if (status != 0)
        report.failures.push_back("seed " + std::to_string(settings.seed) + ": the run ended with status " +
                                  std::to_string(status));
    // Read once more at the end, because the samples during play come only at every hundredth
    // gesture.
    report.peakRssKb = std::max(report.peakRssKb, procStatusKb("VmHWM"));
    report.seconds = std::chrono::duration<double>(Clock::now() - began).count();
    return report;
}

} // namespace monkey
