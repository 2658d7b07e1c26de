#include "features/patient_documents/widgets/deletion_reason_dialog.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/foundation/wrapped_label.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace oravela {

DeletionReasonDialog::DeletionReasonDialog(QWidget* context, const QString& title, const QString& explanation)
    : AppDialog(dialogParentFor(context))
    , m_reason(new QPlainTextEdit)
    , m_request(makeFilledButton(QStringLiteral("Solicitar")))
{
    setObjectName(QStringLiteral("deletionReasonDialog"));
    setWindowTitle(title);
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 480)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(16);
    column->addWidget(new AppDialogTitle(title));
    column->addWidget(makeWrappedLabel(explanation, this));
    m_reason->setObjectName(QStringLiteral("deletionReasonField"));
    m_reason->setTabChangesFocus(true);
    // Two lines at first; the field scrolls past four.
    const int line = m_reason->fontMetrics().lineSpacing();
    m_reason->setMinimumHeight(line * 2 + 24);
    m_reason->setMaximumHeight(line * 4 + 24);
    column->addWidget(new AppFieldFrame(QStringLiteral("Motivo da exclusão"), m_reason));
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    m_request->setObjectName(QStringLiteral("deletionReasonRequest"));
    m_request->setProperty("variant", QStringLiteral("danger"));
    connect(cancel, &QPushButton::clicked, this, &DeletionReasonDialog::reject);
    connect(m_request, &QPushButton::clicked, this, [this] { closeWith(m_reason->toPlainText().trimmed()); });
    column->addWidget(new DialogActions({ cancel, m_request }));
    QTimer::singleShot(0, m_reason, qOverload<>(&QWidget::setFocus));
}

QCoro::Task<std::optional<QString>> askDeletionReason(QWidget* context, QString title, QString explanation)
{
    QCoro::Task<std::optional<QVariant>> dialog
        = runAppDialog(new DeletionReasonDialog(context, title, explanation), DeletionReasonDialog::dialogKey);
    const std::optional<QVariant> answer = co_await std::move(dialog);
    if (!answer)
        co_return std::nullopt;
    co_return answer->toString().trimmed();
}

} // namespace oravela

#include "moc_deletion_reason_dialog.cpp"
