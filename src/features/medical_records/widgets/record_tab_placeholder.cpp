/*
 * Fills a record tab with an empty state that carries the given label, set 32 px below the tab's
 * top.
 */
#include "features/medical_records/widgets/record_tab_placeholder.h"

#include "core/widgets/page/empty_state.h"

#include <QVBoxLayout>

namespace oravela {

RecordTabPlaceholder::RecordTabPlaceholder(const QString& label, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("recordTabPlaceholder"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 32, 0, 0);
    column->addWidget(new EmptyState(label,
        QStringLiteral("Esta aba ainda não está disponível nesta versão. As outras abas do prontuário seguem ao lado."),
        PageStateIconKind::inbox, this));
    // Takes the spare height, so the message stays near the top.
    column->addStretch(1);
}

} // namespace oravela

#include "moc_record_tab_placeholder.cpp"
