/*
 * Builds the materials page from the shared ExecutionForm, along with the notice of an edited
 * composition. The page keeps a fixed scroll area and add button, while everything else sits in a
 * body widget that rebuild() throws away and makes again. Rows are tied to their index in the
 * form's supplies, so a change to that list must be followed by rebuild(), whereas changed
 * quantities need only showQuantities(). User actions leave as signals, and removing a row is the
 * one change this code makes to the form itself.
 */
#include "features/execution/widgets/execution_materials_tab.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/collapsible_banner.h"
#include "features/execution/models/execution_form.h"
#include "features/execution/widgets/execution_label.h"
#include "features/execution/widgets/execution_supply_row.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStringList>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Joins the names of the supply lines whose record carries this `change`, in row order. A line
// without a name counts as "Material", so "Gaze" and a nameless one give "Gaze, Material". With no
// match the text is empty, which the notice uses to leave that line out.
QString materialsNamesWith(const ExecutionForm& form, QStringView change)
{
    QStringList names;
    for (int row = 0; row < form.supplies.size(); ++row)
        if (readText(form.supplies.line(row).record, u"change") == change)
            names.append(readText(form.supplies.line(row).record, u"item_name", QStringLiteral("Material")));
    return names.join(QStringLiteral(", "));
}

// Any change other than "removed" or "added" falls through to gold, "changed" included.
QColor materialsChangeColor(QStringView change)
{
    if (change == u"removed")
        return appColors().danger;
    return change == u"added" ? appColors().success : appColors().gold600;
}

} // namespace

// Reads the form once, so the card is a snapshot and has to be built again when the supplies
// change. A widget passed as `goToMaterials` becomes the card's child and is destroyed with it;
// null leaves the notice without one, as on the materials page itself.
QWidget* executionEditedNotice(const ExecutionForm& form, QWidget* goToMaterials, QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("execution-edited-procedure-notice"));
    card->setProperty("appCard", true);
    auto* layout = new QVBoxLayout(card);
    layout->addWidget(executionIconTitle(QStringLiteral("edit_note"), QStringLiteral("Procedimento editado"), card));
    layout->addWidget(executionLabel(form.composition().compositionEditedInPlan
            ? QStringLiteral("A composição desta sessão foi ajustada no plano de acompanhamento do paciente.")
            : QStringLiteral("A composição foi ajustada neste agendamento."),
        QString(), card));
    const std::pair<QStringView, QString> lines[] = { { u"removed", QStringLiteral("Saiu: ") },
        { u"added", QStringLiteral("Entrou: ") }, { u"changed", QStringLiteral("Quantidade alterada: ") } };
    for (const auto& [change, prefix] : lines)
        if (const QString names = materialsNamesWith(form, change); !names.isEmpty()) {
            QLabel* line = executionLabel(prefix + names, QString(), card);
            line->setStyleSheet(QStringLiteral("color: %1;").arg(materialsChangeColor(change).name()));
            layout->addWidget(line);
        }
    if (goToMaterials) {
        goToMaterials->setParent(card);
        layout->addWidget(goToMaterials, 0, Qt::AlignRight);
    }
    return card;
}

// The add button is made once and moved from body to body, so its icon, its connection and its
// loading state survive a rebuild. m_layout has to exist before rebuild() runs, because the new
// body is placed in it.
ExecutionMaterialsTab::ExecutionMaterialsTab(ExecutionForm& form, QWidget* parent)
    : QWidget(parent)
    , m_form(form)
    , m_add(makeOutlinedButton(QStringLiteral("Adicionar material")))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    m_layout = new QVBoxLayout(content);
    scroll->setWidget(content);
    outer->addWidget(scroll);
    m_add->setIcon(themedIcon(u"add", m_add->palette().color(QPalette::ButtonText)));
    connect(m_add, &QPushButton::clicked, this, &ExecutionMaterialsTab::addRequested);
    rebuild();
}

void ExecutionMaterialsTab::rebuild()
{
    // These pointers lead into the old body, so they are dropped before it goes.
    m_rows.clear();
    // Taken out of the old body first; as its child, the button would be destroyed along with it.
    m_add->setParent(nullptr);
    if (m_body) {
        // Deletion waits for the event loop because a row's own removeRequested may have led here,
        // and that row lives in the old body. Hiding it keeps the old content off the screen until
        // then.
        m_body->hide();
        m_body->deleteLater();
    }
    // Set before the builders below, since the banner and the section headers take m_body as their
    // parent.
    m_body = new QWidget(this);
    auto* layout = new QVBoxLayout(m_body);
    layout->setContentsMargins(0, 0, 0, 0);
    if (m_form.composition().compositionEdited)
        layout->addWidget(executionEditedNotice(m_form, nullptr, m_body));
    if (QWidget* banner = buildDuplicateBanner())
        layout->addWidget(banner);
    m_add->setParent(m_body);
    layout->addWidget(m_add, 0, Qt::AlignLeft);
    if (m_form.supplies.size() == 0) {
        QLabel* none = executionLabel(
            QStringLiteral("Nenhum insumo cadastrado para este procedimento."), QStringLiteral("muted"), m_body);
        none->setAlignment(Qt::AlignCenter);
        layout->addWidget(none);
    }
    for (const ExecutionMaterialSection& section : m_form.supplies.sections()) {
        layout->addWidget(buildSectionHeader(section.title));
        for (int row : section.rows) {
            // m_collapsedKits belongs to the tab, so it outlasts the rows that receive it.
            auto* line = new ExecutionSupplyRow(m_form, row, m_collapsedKits, m_body);
            connect(line, &ExecutionSupplyRow::edited, this, &ExecutionMaterialsTab::edited);
            connect(line, &ExecutionSupplyRow::doseChanged, this, &ExecutionMaterialsTab::doseChanged);
            // Removing a line shifts the later indices: with four rows, taking out row 1 turns
            // rows 2 and 3 into 1 and 2. The rows are therefore built again at once, and the
            // signals go out last, when form and page agree.
            connect(line, &ExecutionSupplyRow::removeRequested, this, [this](int index) {
                m_form.supplies.remove(index);
                rebuild();
                emit structureChanged();
                emit edited();
            });
            m_rows.append(line);
            layout->addWidget(line);
            layout->addWidget(new DividerLine(m_body));
        }
    }
    layout->addStretch(1);
    m_layout->addWidget(m_body);
    m_body->show();
}

// Updates the existing rows in place, which holds only while the supplies are the ones of the last
// rebuild().
void ExecutionMaterialsTab::showQuantities()
{
    for (ExecutionSupplyRow* row : std::as_const(m_rows))
        row->showQuantity();
}

// While the catalogue loads the button is disabled, so a second click can't ask for it again.
void ExecutionMaterialsTab::setLoadingCatalogue(bool loading)
{
    m_add->setEnabled(!loading);
    m_add->setText(loading ? QStringLiteral("Carregando estoque…") : QStringLiteral("Adicionar material"));
}

// Returns null when the composition reports nothing consumed today, and rebuild() then adds no
// banner.
QWidget* ExecutionMaterialsTab::buildDuplicateBanner()
{
    const std::optional<QJsonObject>& consumed = m_form.composition().alreadyConsumedToday;
    if (!consumed)
        return nullptr;
    const QStringList names = readTexts(*consumed, u"item_names");
    // A numeric items_count wins over the list of names: 3 with two names reads "(3 itens)", while
    // one name and no count reads "(1 item)".
    const qint64 count = consumed->value(u"items_count").isDouble() ? readInt(*consumed, u"items_count") : names.size();
    QString title = QStringLiteral("Parte do material já baixou hoje neste paciente");
    if (!readText(*consumed, u"at").isEmpty())
        title += QStringLiteral(" · atendimento das ") + readText(*consumed, u"at");
    title += count == 1 ? QStringLiteral(" (1 item)") : QStringLiteral(" (%1 itens)").arg(count);
    // The labels start without a parent because the banner that receives them doesn't exist yet.
    QList<QWidget*> details;
    for (const QString& name : names)
        details.append(executionLabel(QStringLiteral("• ") + name, QString(), nullptr));
    details.append(executionLabel(QStringLiteral("Se for o mesmo atendimento, apague só estes itens antes de concluir "
                                                 "para o estoque não baixar de novo. Os outros materiais ainda não "
                                                 "baixaram e precisam ficar."),
        QString(), nullptr));
    const CollapsibleBannerLook look { AppIconKind::inventory, appColors().gold700, appColors().gold50,
        appColors().gold400, {} };
    auto* banner = new CollapsibleBanner(title, look, {}, details, m_body);
    banner->setObjectName(QStringLiteral("executionDuplicateBanner"));
    // Removing the listed items rebuilds the tab: the banner stays as the user left it.
    banner->setExpanded(m_duplicateExpanded);
    connect(banner, &CollapsibleBanner::toggleRequested, banner, [this, banner] {
        // The choice is stored in the tab rather than the banner, which is replaced on each
        // rebuild.
        m_duplicateExpanded = !banner->isExpanded();
        banner->setExpanded(m_duplicateExpanded);
    });
    return banner;
}

QWidget* ExecutionMaterialsTab::buildSectionHeader(const QString& title)
{
    auto* strip = new QFrame(m_body);
    strip->setObjectName(QStringLiteral("executionMaterialSection"));
    // The theme's own strip, so that it follows a switch to the dark theme.
    strip->setProperty("appStrip", true);
    auto* layout = new QHBoxLayout(strip);
    layout->setContentsMargins(8, 6, 8, 6);
    auto* header = executionLabel(title.toUpper(), QStringLiteral("caption"), strip);
    // This is a copy of the label's font; the changes take effect only through setFont below.
    QFont font = header->font();
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    header->setFont(font);
    layout->addWidget(header);
    return strip;
}

} // namespace oravela

#include "moc_execution_materials_tab.cpp"
