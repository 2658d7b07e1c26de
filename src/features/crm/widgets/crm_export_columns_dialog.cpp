/*
 * Keeps the chosen columns as a set of keys and treats the check boxes as a view of it. A click
 * changes the set through setChosen, then refresh writes the set back to the column boxes, the
 * "Todas as colunas" box and the download button. Downloading closes the dialog with the keys as a
 * QVariant, which the awaiting coroutine turns back into a string list.
 */
#include "features/crm/widgets/crm_export_columns_dialog.h"

#include "core/theme/accent_palette.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/crm/models/crm_lead_export.h"

#include <QCheckBox>
#include <QPushButton>

namespace oravela {

CrmExportColumnsDialog::CrmExportColumnsDialog(QWidget* context)
    : AppFormDialog(
        context, QStringLiteral("O que vai na planilha"), Sizing { .requestedWidth = 408, .heightFraction = 0.85 })
{
    setObjectName(QStringLiteral("crmExportColumnsDialog"));
    fields()->setTwoColumns(false);
    m_all = new QCheckBox(QStringLiteral("Todas as colunas"));
    m_all->setObjectName(QStringLiteral("crmExportAll"));
    QFont strong = m_all->font();
    strong.setWeight(QFont::DemiBold);
    m_all->setFont(strong);
    // Listens to clicked and not toggled: the setChecked calls in refresh emit toggled but never
    // clicked, so bringing the boxes up to date cannot re-enter these handlers.
    connect(m_all, &QCheckBox::clicked, this, [this](bool checked) {
        for (const auto& column : crmExportColumns())
            setChosen(column.first, checked);
        refresh();
    });
    fields()->addFullWidthField(m_all);
    fields()->addFullWidthField(new DividerLine);
    for (const auto& [key, label] : crmExportColumns()) {
        auto* box = new QCheckBox(label);
        box->setObjectName(QStringLiteral("crmExportColumn_") + key);
        connect(box, &QCheckBox::clicked, this, [this, key](bool checked) {
            setChosen(key, checked);
            refresh();
        });
        m_boxes.append({ key, box });
        // The key joins the set as its box is made, so the refresh that ends the constructor ticks
        // the boxes and enables the download.
        m_chosen.insert(key);
        fields()->addFullWidthField(box);
    }
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    m_download = makeFilledButton(QStringLiteral("Baixar planilha"));
    m_download->setObjectName(QStringLiteral("crmExportDownload"));
    m_download->setIcon(themedIcon(u"download", currentAccent().onSecondary));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_download, &QPushButton::clicked, this, [this] { closeWith(chosenColumns()); });
    setActions({ cancel, m_download });
    refresh();
}

QCheckBox* CrmExportColumnsDialog::columnBox(const QString& key) const
{
    // A linear search over the boxes; a key that is not a column gives null, so callers have to
    // check.
    for (const auto& [column, box] : m_boxes) {
        if (column == key)
            return box;
    }
    return nullptr;
}

QStringList CrmExportColumnsDialog::chosenColumns() const { return crmExportColumnsInOrder(m_chosen); }

void CrmExportColumnsDialog::setChosen(const QString& key, bool chosen)
{
    if (chosen)
        m_chosen.insert(key);
    else
        m_chosen.remove(key);
}

void CrmExportColumnsDialog::refresh()
{
    for (const auto& [key, box] : m_boxes)
        box->setChecked(m_chosen.contains(key));
    // Comparing sizes is enough because the keys in the set come from crmExportColumns() alone.
    // With 5 columns, unticking one leaves 4 against 5 and unticks this box; ticking it again
    // brings it back.
    m_all->setChecked(m_chosen.size() == crmExportColumns().size());
    m_download->setEnabled(!m_chosen.isEmpty());
}

QCoro::Task<std::optional<QStringList>> showCrmExportColumnsDialog(QWidget* context)
{
    QCoro::Task<std::optional<QVariant>> asking
        = runAppDialog(new CrmExportColumnsDialog(context), CrmExportColumnsDialog::dialogKey);
    const std::optional<QVariant> answer = co_await std::move(asking);
    if (!answer)
        co_return std::nullopt;
    co_return answer->toStringList();
}

} // namespace oravela

#include "moc_crm_export_columns_dialog.cpp"
