// The game-over dialog: its controls from the game's row, and its opening and name-entry steps.
#include "common/gmend.h"

#include "common/fit_text.h"
#include "common/game_rows.h"
#include "common/hi_s.h"
#include "platform/core/sjis.h"

#include <QPointer>

#include <array>
#include <utility>
#include <vector>

namespace scorekeep {

namespace forms = platform::forms;

namespace {

// The control table in tab order. A dialog whose retry button comes first leads with it; the
// others put the quit button before the score and the retry button after the score's caption.
std::vector<forms::Control> ControlTable(const GmendVariant& v) {
    const forms::FontSpec big{forms::kPGothic, 15.75, true};
    const forms::FontSpec run{forms::kPGothic, 14.25};

    forms::Control label1{.name = "Label1",
                          .left = v.label1.left,
                          .top = v.label1.top,
                          .width = v.label1.width,
                          .height = v.label1.height,
                          .caption = v.label1Caption,
                          .back = "#000000",
                          .fore = v.label1Fore,
                          .font = {forms::kPGothic, v.label1Points, true, true},
                          .align = forms::Align::Centre};
    forms::Control label2{.name = "Label2",
                          .left = v.label2.left,
                          .top = v.label2.top,
                          .width = 195,
                          .height = 315,
                          .caption = "0",
                          .accessibleName = v.resultName,
                          .labelledBy = "Label3",
                          .fore = "#FFFFFF",
                          .font = big,
                          .align = forms::Align::Right,
                          .autoSize = true};
    forms::Control label3{.name = "Label3",
                          .left = v.label3.left,
                          .top = v.label3.top,
                          .width = v.label3.width,
                          .height = v.label3.height,
                          .caption = v.label3Caption,
                          .font = big,
                          .align = forms::Align::Centre,
                          .autoSize = true};
    forms::Control label4{.name = "Label4",
                          .left = v.label4.left,
                          .top = v.label4.top,
                          .width = 375,
                          .height = 375,
                          .caption = v.unitCaption,
                          .decorative = true,
                          .font = big};
    forms::Control command2{.name = "Command2",
                            .kind = forms::Kind::Button,
                            .left = v.command2.left,
                            .top = v.command2.top,
                            .width = 1575,
                            .height = 375,
                            .caption = v.retryCaption};
    forms::Control command1{.name = "Command1",
                            .kind = forms::Kind::Button,
                            .left = v.command1.left,
                            .top = v.command1.top,
                            .width = 1575,
                            .height = 375,
                            .caption = v.quitCaption};
    forms::Control label5{.name = "Label5",
                          .left = v.label5.left,
                          .top = v.label5.top,
                          .width = 1575,
                          .height = 255,
                          .caption = "名前を入力",
                          .back = "#C0C0FF",
                          .align = forms::Align::Centre,
                          .border = true,
                          .visible = false};
    forms::Control pname{.name = "PNAME",
                         .kind = forms::Kind::TextBox,
                         .left = v.pname.left,
                         .top = v.pname.top,
                         .width = 1575,
                         .height = 270,
                         .labelledBy = "Label5",
                         .back = "#C0C0FF",
                         .align = forms::Align::Right,
                         .visible = false,
                         .maxLength = 12,
                         .multiLine = true};

    // The result is said with its unit, and the run of games without a hit as one sentence by
    // the count that stands in its blank: a screen reader leaves out the unit and the sentence.
    std::vector<forms::Control> rows;
    if (v.retryFirst) {
        rows = {label1, command2, command1, label2, label3, label4, label5, pname};
    } else {
        rows = {label1, command1, label2, label3, command2, label4, label5, pname};
    }
    if (v.failedRunLabels) {
        rows.push_back({.name = "Label6",
                        .left = 150,
                        .top = 600,
                        .width = 3255,
                        .height = 375,
                        .caption = "ただいま連続　　 回ハズレ",
                        .decorative = true,
                        .back = "#C0C0FF",
                        .font = run,
                        .align = forms::Align::Centre,
                        .visible = false});
        rows.push_back({.name = "Label7",
                        .left = 1950,
                        .top = 600,
                        .width = 375,
                        .height = 375,
                        .caption = "00",
                        .accessibleName = "ただいま連続 %1 回ハズレ",
                        .back = "#C0C0FF",
                        .font = run,
                        .align = forms::Align::Centre,
                        .visible = false});
    }
    return rows;
}

}  // namespace

GMEND* GMEND::Show(const ScoreContext& context, GameResult result, GameActions actions) {
    auto* dialog = new GMEND(context, std::move(result), std::move(actions));
    forms::CentreOnScreen(dialog);
    forms::ShowModeless(dialog);
    dialog->ShowHeldReports();
    return dialog;
}

GMEND::GMEND(const ScoreContext& context, GameResult result, GameActions actions)
    : variant_(RowOf(context.game).gameOverDialog),
      context_(context),
      result_(std::move(result)),
      actions_(std::move(actions)),
      file_(RulesFor(context.game), context.scoreFolder) {
    setObjectName("GMEND");
    forms::SetUpWindow(this, {.caption = "ＧＡＭＥ　ＯＶＥＲ",
                              .clientWidth = variant_.clientWidth,
                              .clientHeight = variant_.clientHeight,
                              .back = "#8080FF",
                              .closeBox = false,
                              .inTaskBar = variant_.inTaskBar});
    // The main window stays disabled for as long as the dialog lasts.
    forms::HoldKeysForMainWindow(this);
    const std::vector<forms::Control> rows = ControlTable(variant_);
    controls_ = forms::BuildControls(this, rows);

    connect(controls_.button("Command1"), &QPushButton::clicked, this, &GMEND::Command1_Click);
    connect(controls_.button("Command2"), &QPushButton::clicked, this, &GMEND::Command2_Click);
    forms::SetKeyPress(controls_.textBox("PNAME"),
                       [this](int& keyAscii) { PNAME_KeyPress(keyAscii); });
    if (variant_.failedRunLabels) {
        // The substitute fonts run wider than the ones the dialog was laid out for; the run's
        // sentence steps down until it fits its one line, which keeps its blank beneath Label7.
        forms::Label* sentence = controls_.label("Label6");
        FitText(sentence, sentence->text());
        forms::SetKeyPress(controls_.button("Command1"),
                           [this](int& keyAscii) { Command1_KeyPress(keyAscii); });
    }

    Form_Load();
}

// The rules decide on the table as the file holds it; the dialog shows what they decided and
// carries out the saves and hand-backs.
void GMEND::Form_Load() {
    FailedGameRun* run = context_.failedRun != nullptr ? context_.failedRun : &ownFailedRun_;
    const GameOverPlan plan = PlanGameOver(context_.game, result_, LoadTable(), run->games);
    rankedValue_ = plan.rankedValue;
    if (plan.lowersRunningScore && result_.writeBackScore) {
        result_.writeBackScore(plan.rankedValue);
    }
    controls_.label("Label2")->setText(QString::number(plan.shownValue));

    if (variant_.failedRunLabels) {
        run->games = plan.failedRun;
        ShowFailedRun(plan);
    }

    if (plan.asksForName) {
        ShowNameEntry(plan.offeredName);
    } else {
        ShowButtons();
    }
}

// A file that cannot be read is reported and leaves the empty table, against which the dialog
// still shows and asks.
HiScoreTable GMEND::LoadTable() {
    FileError error;
    if (std::optional<HiScoreTable> loaded = file_.LoadTable(&error)) {
        return *loaded;
    }
    ReportFileError(error);
    return {};
}

// The box offers rank 1's name, selected, so typing replaces it and Enter alone repeats it.
void GMEND::ShowNameEntry(const std::string& offeredName) {
    controls_.button("Command1")->hide();
    controls_.button("Command2")->hide();
    controls_.label("Label5")->show();
    forms::TextBox* pname = controls_.textBox("PNAME");
    pname->show();
    if (variant_.hiScoreCaption) {
        SetLabel3("HI-Score");
    }
    pname->setText(QString::fromStdString(platform::FromShiftJis(offeredName)));
    pname->selectAll();
    pname->setFocus();
}

// The run of games without a hit takes the place of the hits while it lasts.
void GMEND::ShowFailedRun(const GameOverPlan& plan) {
    for (const char* name : {"Label2", "Label3", "Label4"}) {
        controls_.label(name)->setVisible(!plan.showsFailedRun);
    }
    controls_.label("Label6")->setVisible(plan.showsFailedRun);
    controls_.label("Label7")->setVisible(plan.showsFailedRun);
    controls_.label("Label7")->setText(QString::number(plan.failedRun));
    FileError error;
    if (plan.storesWorstRun && !file_.SaveWorstFailedRun(plan.failedRun, &error)) {
        ReportFileError(error);
    }
}

void GMEND::ShowButtons() {
    controls_.button("Command1")->show();
    controls_.button("Command2")->show();
    controls_.label("Label5")->hide();
    controls_.textBox("PNAME")->hide();
    controls_.button(variant_.retryFirst ? "Command2" : "Command1")->setFocus();
}

void GMEND::SetLabel3(const char* caption) {
    controls_.label("Label3")->setText(caption);
}

// Enter stores the name as the box holds it before the key; the key itself is swallowed, so
// no line break can reach the name. After a save that failed, Esc gives the entry up.
void GMEND::PNAME_KeyPress(int& keyAscii) {
    if (keyAscii == forms::kKeyEscape && saveFailed_) {
        keyAscii = 0;
        LeaveNameEntry();
        return;
    }
    if (keyAscii != forms::kKeyEnter) {
        return;
    }
    keyAscii = 0;
    EnterName();
}

// A save that fails keeps the entry open with the typed name, so that Enter tries again once
// the cause is mended.
void GMEND::EnterName() {
    forms::TextBox* pname = controls_.textBox("PNAME");
    const std::string name = pname->text().toStdString();
    const std::int32_t companion = file_.rules().hasCompanion ? result_.companionValue : 0;
    FileError error;
    const std::optional<HiScoreFile::EntryResult> saved =
        file_.SaveNameEntry(rankedValue_, companion, platform::ToShiftJis(name), &error);
    if (!saved) {
        saveFailed_ = true;
        error.message += "\n\nEnter キーでもう一度保存します。Esc キーで保存せずに戻ります。";
        ReportFileError(error);
        pname->setFocus();
        return;
    }
    LeaveNameEntry();
    HI_S::ShowSaved(context_);
}

void GMEND::LeaveNameEntry() {
    ShowButtons();
    if (variant_.hiScoreCaption) {
        SetLabel3(variant_.label3Caption);
    }
}

void GMEND::Command2_Click() {
    RunAndUnload(actions_.retry);
}

void GMEND::Command1_Click() {
    RunAndUnload(actions_.quit);
}

// Both actions may replace or end the game's windows, and with them perhaps this dialog; the
// action is copied first and the dialog unloads itself only if it is still there.
void GMEND::RunAndUnload(std::function<void()> action) {
    QPointer<GMEND> self(this);
    if (action) {
        action();
    }
    if (self) {
        forms::Unload(self);
    }
}

void GMEND::Command1_KeyPress(int& keyAscii) {
    if (keyAscii == '0') {
        keyAscii = 0;
        Command2_Click();
    }
}

// The message names the file and why it could not be used; the game goes on. A problem met
// while the dialog opens waits until the dialog is on screen, so that its box stands over the
// dialog it concerns and not over a window not yet placed.
void GMEND::ReportFileError(const FileError& error) {
    const QString message = QString::fromStdString(error.message);
    if (!isVisible()) {
        heldReports_.append(message);
        return;
    }
    forms::MessageBoxOk(this, message);
}

void GMEND::ShowHeldReports() {
    const QStringList held = std::exchange(heldReports_, {});
    for (const QString& message : held) {
        forms::MessageBoxOk(this, message);
    }
}

}  // namespace scorekeep
