/*
 * Settles each overwrite question of a run from a remembered answer where there is one, and
 * otherwise asks and remembers.
 */
#include "run_answers.h"

#include <QString>
#include <QStringList>

#include "services.h"

namespace vextor::gui {

bool RunAnswers::confirm(const std::string& question) {
    bool replace = false;
    // toAll_ has a value even after No to all: it holds false, which still skips the box.
    if (toAll_) {
        replace = *toAll_;
    } else if (!cancelled_) {
        const Clock::time_point asked = Clock::now();
        QStringList buttons;
        for (const char* label : kRunAnswerLabels) buttons << QString::fromLatin1(label);
        // The cast needs the labels and the enum values in the same order.
        const auto answer = RunAnswer(
            services_.choose(parent_, QStringLiteral("File exist!"), QString::fromStdString(question), buttons));
        questionTime_ += Clock::now() - asked;
        if (answer == RunAnswer::YesToAll) toAll_ = true;
        if (answer == RunAnswer::NoToAll) toAll_ = false;
        cancelled_ = answer == RunAnswer::Cancel;
        replace = answer == RunAnswer::Yes || answer == RunAnswer::YesToAll;
    }
    lastDeclined_ = !replace;
    return replace;
}

}  // namespace vextor::gui
