/*
 * Builds a fixed-width notice dialog from a JSON object and waits for it to close. The builder
 * makes the whole dialog first, with a fallback headline and an optional body; showAttentionNotice
 * then runs it under its ModalAnswers key and drops the answer, so callers learn only that it is
 * over.
 */
#include "features/home/attention_notice_dialog.h"

#include "core/theme/accent_palette.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Title and body come from the caller's data, so they are shown as plain text: by default QLabel
// guesses the format and would render text that looks like HTML as markup.
QLabel* attentionNoticeLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter);
    label->setTextFormat(Qt::PlainText);
    return label;
}

AppDialog* buildAttentionNotice(QWidget* context, const QJsonObject& attention)
{
    auto* dialog = new AppDialog(dialogParentFor(context));
    dialog->setObjectName(QStringLiteral("attentionNoticeDialog"));
    const QString heading = QStringLiteral("Chamada de atenção");
    dialog->setWindowTitle(heading);
    dialog->setFixedWidth(int(DialogMetrics::dialogWidth(context, 420)));
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(16);
    auto* title = new AppDialogTitle(heading, dialog);
    title->setNamedIcon(QStringLiteral("campaign"), currentAccent().primary);
    // Only "Entendi" acknowledges the call.
    title->setShowCloseButton(false);
    column->addWidget(title);

    auto* content = new QVBoxLayout;
    content->setSpacing(8);
    // A missing or non-string title reads as an empty string, so it gets the same fallback as an
    // empty one.
    const QString given = attention.value(u"title").toString();
    QLabel* headline = attentionNoticeLabel(given.isEmpty() ? QStringLiteral("Você foi chamado.") : given, dialog);
    headline->setObjectName(QStringLiteral("attentionNoticeTitle"));
    QFont strong = headline->font();
    strong.setWeight(QFont::DemiBold);
    headline->setFont(strong);
    content->addWidget(headline);
    // An absent, non-string or empty body adds no label, which leaves the headline alone above the
    // button.
    const QString body = attention.value(u"body").toString();
    if (!body.isEmpty())
        content->addWidget(attentionNoticeLabel(body, dialog));
    column->addLayout(content);

    QPushButton* understood = makeFilledButton(QStringLiteral("Entendi"), dialog);
    QObject::connect(understood, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(true); });
    column->addWidget(understood, 0, Qt::AlignHCenter);
    return dialog;
}

} // namespace

QCoro::Task<void> showAttentionNotice(QWidget* context, QJsonObject attention)
{
    auto* dialog = buildAttentionNotice(context, attention);
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, attentionNoticeDialogKey);
    Q_UNUSED(answer)
}

} // namespace oravela
