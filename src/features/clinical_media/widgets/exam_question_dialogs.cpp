/*
 * Puts short questions about exam results to the user and hands the answer back as an optional.
 * The yes/no questions take one path: a list of buttons goes to examQuestionDialog(), which builds
 * the dialog, and askExamQuestion() runs it under its key and turns the answer into a bool. The
 * choice of comparison format goes through the shared choice list instead and comes back as text.
 * In both cases an empty optional means that no answer was given, which callers must keep apart
 * from false.
 */
#include "features/clinical_media/widgets/exam_question_dialogs.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_choice_dialog.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "features/clinical_media/models/exam_texts.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// One button of a question: pressing it closes the dialog with `answer`. `filled` picks the
// emphasised look and has no effect on the answer, so { label, false } is a plain text button that
// answers false.
struct ExamQuestionButton
{
    QString label;
    bool answer = false;
    bool filled = false;
};

// A question with a close button in its title (which answers nothing).
AppDialog* examQuestionDialog(
    QWidget* context, const QString& title, const QString& text, const QList<ExamQuestionButton>& buttons)
{
    auto* dialog = new AppDialog(dialogParentFor(context));
    dialog->setObjectName(QStringLiteral("examQuestionDialog"));
    dialog->setWindowTitle(title);
    // 460 for the text, the dialog's margins beside it.
    dialog->setFixedWidth(int(DialogMetrics::dialogWidth(context, 460 + 2 * 24)));
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(16);
    column->addWidget(new AppDialogTitle(title));
    QLabel* message = makeWrappedLabel(text, nullptr);
    message->setObjectName(QStringLiteral("examQuestionText"));
    column->addWidget(message);
    QList<QPushButton*> actions;
    for (const ExamQuestionButton& button : buttons) {
        QPushButton* action = button.filled ? makeFilledButton(button.label) : makeTextButton(button.label);
        // The answer is copied into the handler, because the button list belongs to the caller and
        // may be gone when the press comes.
        QObject::connect(
            action, &QPushButton::clicked, dialog, [dialog, answer = button.answer] { dialog->closeWith(answer); });
        actions.append(action);
    }
    column->addWidget(new DialogActions(actions));
    return dialog;
}

// Takes a dialog that is already built but not yet run. The empty case is tested before toBool(),
// which would otherwise have nothing to read and could not tell a closed dialog from a "no".
QCoro::Task<std::optional<bool>> askExamQuestion(AppDialog* dialog, QString key)
{
    auto run = runAppDialog(dialog, key);
    const std::optional<QVariant> answer = co_await std::move(run);
    if (!answer)
        co_return std::nullopt;
    co_return answer->toBool();
}

// The first text of each entry is the value for the program, the later ones are what the user
// reads. Changing "table" or "chart" changes what callers of the format dialog have to compare
// with.
QList<AppChoiceOption> examCompareFormats()
{
    return { { QStringLiteral("table"), AppIconKind::tableChart, QStringLiteral("Em tabela"),
                 QStringLiteral("Os valores lado a lado, uma coluna por data de coleta.") },
        { QStringLiteral("chart"), AppIconKind::trendingUp, QStringLiteral("Em gráfico"),
            QStringLiteral("A evolução de cada exame em um gráfico pequeno.") } };
}

} // namespace

QCoro::Task<std::optional<QString>> showExamCompareFormatDialog(QWidget* context)
{
    // The width is 508: 460 for the content and 24 on either side, as in the yes/no questions.
    auto ask = showAppChoiceList(context, examCompareFormats(), QStringLiteral("Como você quer o comparativo"),
        AppChoiceListForm { .width = 460 + 2 * 24 });
    const std::optional<QVariant> chosen = co_await std::move(ask);
    if (!chosen)
        co_return std::nullopt;
    co_return chosen->toString();
}

QCoro::Task<std::optional<bool>> showExamPartialConfirmDialog(QWidget* context, QStringList missing)
{
    AppDialog* dialog = examQuestionDialog(context, QStringLiteral("O exame está incompleto"),
        examPartialConfirmText(missing),
        { { QStringLiteral("Não juntar ao pedido"), false }, { QStringLiteral("Juntar como parcial"), true, true } });
    auto ask = askExamQuestion(dialog, examPartialConfirmKey);
    co_return co_await std::move(ask);
}

QCoro::Task<std::optional<bool>> showExamReplacePartialDialog(QWidget* context, qsizetype others)
{
    AppDialog* dialog
        = examQuestionDialog(context, QStringLiteral("Agora o exame está completo"), examReplacePartialText(others),
            { { QStringLiteral("Manter os dois"), false }, { QStringLiteral("Substituir"), true, true } });
    auto ask = askExamQuestion(dialog, examReplacePartialKey);
    co_return co_await std::move(ask);
}

QCoro::Task<std::optional<bool>> showExamPartialInfoDialog(QWidget* context, QStringList missing, bool canDismiss)
{
    // With canDismiss there are two buttons, answering true and false; without it only "Fechar" is
    // left, so true cannot come back.
    QList<ExamQuestionButton> buttons;
    if (canDismiss)
        buttons.append({ QStringLiteral("Dispensar aviso"), true });
    buttons.append({ QStringLiteral("Fechar"), false, true });
    AppDialog* dialog
        = examQuestionDialog(context, QStringLiteral("Resultado parcial"), examPartialInfoText(missing), buttons);
    auto ask = askExamQuestion(dialog, examPartialInfoKey);
    co_return co_await std::move(ask);
}

} // namespace oravela
