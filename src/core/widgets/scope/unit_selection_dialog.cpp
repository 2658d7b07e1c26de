#include "core/widgets/scope/unit_selection_dialog.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_metrics.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// A plain option of the list: ink text at the start of a full-width row, as in a menu.
QPushButton* optionRow(const QString& label, QWidget* parent)
{
    QPushButton* option = makeTextButton(label, parent);
    option->setProperty("variant", QStringLiteral("menuItem"));
    return option;
}

} // namespace

UnitSelectionDialog::UnitSelectionDialog(QWidget* context, const JsonList& units, const QString& actionLabel)
    : AppDialog(dialogParentFor(context))
{
    setObjectName(QStringLiteral("unitSelectionDialog"));
    setWindowTitle(QStringLiteral("Selecione uma clínica"));
    setFixedWidth(int(DialogMetrics::dialogWidth(context, DialogMetrics::baseWidth)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(8);
    column->addWidget(new AppDialogTitle(QStringLiteral("Selecione uma clínica")));
    auto* line = new QLabel(QStringLiteral("Para ") + actionLabel + QStringLiteral(", escolha a clínica de destino."));
    line->setWordWrap(true);
    line->setProperty("textRole", QStringLiteral("muted"));
    column->addWidget(line);
    for (const QJsonObject& unit : units) {
        const QString name = readText(unit, u"name");
        QPushButton* option = optionRow(name.isEmpty() ? QStringLiteral("Clínica") : name, this);
        const QString id = jsonIdAsString(unit.value(u"id")).value_or(QString());
        connect(option, &QPushButton::clicked, this, [this, id] { closeWith(id); });
        column->addWidget(option);
        m_units.append(option);
    }
    // The last of the dialog's options, listed like the units above it.
    QPushButton* cancel = optionRow(QStringLiteral("Cancelar"), this);
    cancel->setObjectName(QStringLiteral("unitSelectionCancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    column->addWidget(cancel);
}

} // namespace oravela

#include "moc_unit_selection_dialog.cpp"
