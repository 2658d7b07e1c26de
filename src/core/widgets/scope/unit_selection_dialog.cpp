#include "core/widgets/scope/unit_selection_dialog.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/plain_button_text.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

namespace {

// Past this height the options scroll: a clinic with many units still leaves the dialog inside a small window.
constexpr int kOptionsMaxHeight = 400;

// A plain option of the list: ink text at the start of a full-width row, as in a menu. A unit's name is shown as
// written: an "&" in it is not taken for a keyboard mnemonic.
QPushButton* optionRow(const QString& label, QWidget* parent)
{
    QPushButton* option = makeTextButton(plainButtonText(label), parent);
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
    auto* list = new QWidget;
    auto* options = new QVBoxLayout(list);
    options->setContentsMargins(0, 0, 0, 0);
    options->setSpacing(8);
    for (const QJsonObject& unit : units) {
        const QString name = readText(unit, u"name");
        QPushButton* option = optionRow(name.isEmpty() ? QStringLiteral("Clínica") : name, list);
        const QString id = jsonIdAsString(unit.value(u"id")).value_or(QString());
        connect(option, &QPushButton::clicked, this, [this, id] { closeWith(id); });
        options->addWidget(option);
        m_units.append(option);
    }
    // The last of the dialog's options, listed like the units above it.
    QPushButton* cancel = optionRow(QStringLiteral("Cancelar"), list);
    cancel->setObjectName(QStringLiteral("unitSelectionCancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    options->addWidget(cancel);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("unitSelectionOptions"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(list);
    scroll->viewport()->setAutoFillBackground(false);
    list->setAutoFillBackground(false);
    scroll->setFixedHeight(std::min(list->sizeHint().height(), kOptionsMaxHeight));
    column->addWidget(scroll);
}

} // namespace oravela

#include "moc_unit_selection_dialog.cpp"
