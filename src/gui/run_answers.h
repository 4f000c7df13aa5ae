#pragma once
// One answer for a run's files. The run's overwrite question offers Yes, Yes to all, No, No to
// all and Cancel; an answer "to all" answers every later question of the run without asking,
// and Cancel answers No and marks the run stopped. The time the questions were open is summed,
// so the run's estimate can leave it out.
#include <chrono>
#include <optional>
#include <string>

class QWidget;

namespace vextor::gui {

class Services;

// The question's buttons, in this order; Cancel is also what closing the box answers.
enum class RunAnswer { Yes, YesToAll, No, NoToAll, Cancel };
inline constexpr const char* kRunAnswerLabels[] = {"Yes", "Yes to all", "No", "No to all", "Cancel"};

class RunAnswers {
public:
    using Clock = std::chrono::steady_clock;

    RunAnswers(Services& services, QWidget* parent) : services_(services), parent_(parent) {}

    // Reporter::confirm of the run: true to replace the file.
    bool confirm(const std::string& question);

    bool cancelled() const { return cancelled_; }
    // The last question was answered No (No to all, Cancel): the file is kept, no failure.
    bool lastDeclined() const { return lastDeclined_; }
    Clock::duration questionTime() const { return questionTime_; }

private:
    Services& services_;
    QWidget* parent_;
    std::optional<bool> toAll_;
    bool cancelled_ = false;
    bool lastDeclined_ = false;
    Clock::duration questionTime_{};
};

}  // namespace vextor::gui
