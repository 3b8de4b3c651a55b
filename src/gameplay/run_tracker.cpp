#include "gameplay/run_tracker.hpp"

#include "platform/core/context.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_session.hpp"
#include "platform/io/preference_store.hpp"
#include "platform/services/services.hpp"
#include "state/calendar.hpp"
#include "state/daily_course.hpp"
#include "state/general.hpp"
#include "state/run_code.hpp"
#include "state/run_history.hpp"

namespace tolvaro {

void RunTracker::awake() {
    // Built before any start step: the record holds the session as the scene found it.
    entry_ = GeneralSnapshot::capture();
    if (!ctx().servicesPtr) return;
    const std::int64_t today = Calendar::dayOf(ctx().services().device().secondsSinceEpoch());
    // A course of the day chosen a moment before midnight (UTC) is still that day's.
    for (std::int64_t d : {today, today - 1})
        if (DailyCourse::seedFor(d) == ctx().session().seed()) day_ = d;
    // Played again or fallen out of, the course of the day stays the course of the day.
    if (day_) ctx().session().keepSeedOnReload();
}

void RunTracker::update() {
    Context& c = ctx();
    if (c.session().replaying()) return;
    // Revives and plays again set the session record between frames (from a video's answer,
    // a tween's end), and the next press may follow at once: read what is left standing.
    switch (state_) {
        case State::Waiting:
            if (!General::HoldToStart) startRun();
            break;
        case State::Over:
            if (General::GameOver) break;
            if (General::ExtraLive) {
                startRun();  // played again: the press that cleared the game over started it
            } else {
                state_ = State::Revived;  // the video paid: the run goes on at the next press
            }
            break;
        case State::Revived:
            if (!General::HoldToStart) state_ = State::Running;
            break;
        case State::Running:
            if (General::GameOver) finish();
            break;
    }
}

void RunTracker::startRun() {
    state_ = State::Running;
    start_ = ctx().session().frame();
    keptTop_.reset();
}

void RunTracker::finish() {
    Context& c = ctx();
    state_ = State::Over;
    if (!c.session().complete()) return;
    RunRecord run;
    run.session = c.session().recording();
    run.entry = entry_;
    run.start = start_;
    run.end = c.session().frame();
    run.distance = General::LastScore;
    run.day = day_;
    lastCode_ = RunCode::encode(run);
    lastRun_ = run;
    if (!sceneBest_ || run.distance > sceneBest_->distance) sceneBest_ = run;
    if (!c.prefsPtr) return;
    std::int64_t localDay = 0;
    if (c.servicesPtr) {
        const Device& device = c.services().device();
        localDay = Calendar::dayOf(device.secondsSinceEpoch(), device.utcOffsetSeconds());
    }
    RunHistory history(c.prefs());
    // A revived run was kept at its first game over: its entry grows instead of doubling.
    if (keptTop_) history.forget(*keptTop_);
    keptTop_ = history.note(run, lastCode_, localDay).kept;
    c.prefs().save();
}

}  // namespace tolvaro
