/*
 * Builds the export form from the charts on offer and gives back what the user picked. The choice
 * lives in m_choice alone: a click changes it and calls redraw(), which writes the whole state
 * back to the boxes, the orientation bar and the generate button, so no box is ever read for its
 * state. Generating closes the dialog with a copy of m_choice in a QVariant, which
 * showAnalyticsExportDialog() unpacks for its caller.
 */
#include "features/financial/widgets/analytics_export_dialog.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/app_clickable_table_row.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/navigation/app_segmented_bar.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace oravela {

AnalyticsExportDialog::AnalyticsExportDialog(QWidget* context, const QList<AnalyticsExportBlock>& blocks)
    : AppFormDialog(context, QStringLiteral("Exportar relatório"), Sizing { .requestedWidth = 560 })
    , m_blocks(blocks)
    , m_generate(makeFilledButton(QStringLiteral("Gerar PDF")))
{
    setObjectName(QStringLiteral("analyticsExportDialog"));
    fields()->setTwoColumns(false);
    // Every chart starts ticked. The ids must differ from one another: they are kept in a set
    // whose size is compared with the number of blocks, so two blocks sharing an id would leave
    // the set smaller than the list even with everything ticked.
    for (const AnalyticsExportBlock& block : blocks)
        m_choice.blockIds.insert(block.id);
    auto* note = new QLabel(
        QStringLiteral("O relatório sai no papel da Oravela, com o período que está valendo em cada gráfico."));
    note->setProperty("textRole", QStringLiteral("caption"));
    note->setWordWrap(true);
    fields()->addFullWidthField(note);
    m_orientation = new AppSegmentedBar({});
    m_orientation->setObjectName(QStringLiteral("analyticsExportOrientation"));
    fields()->addFullWidthField(m_orientation);
    m_kpis = addCheckLine(QStringLiteral("Marcadores do topo"), QStringLiteral("números"), false);
    m_kpis->setObjectName(QStringLiteral("analyticsExportKpis"));
    // The handlers listen to clicked and not to toggled, because redraw() calls setChecked(),
    // which emits toggled but never clicked. The state can thus be written back without setting
    // off the handlers again.
    connect(m_kpis, &QCheckBox::clicked, this, [this] {
        m_choice.includeKpis = !m_choice.includeKpis;
        redraw();
    });
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(appColors().border.name()));
    fields()->addFullWidthField(divider);
    m_all = addCheckLine(QStringLiteral("Todos os gráficos"), QString(), true);
    m_all->setObjectName(QStringLiteral("analyticsExportAll"));
    connect(m_all, &QCheckBox::clicked, this, [this] {
        // A partial choice is filled up and only a full one is emptied: with 3 of 5 charts ticked
        // the first click gives 5, the next one 0.
        if (m_choice.blockIds.size() == m_blocks.size())
            m_choice.blockIds.clear();
        else
            for (const AnalyticsExportBlock& block : m_blocks)
                m_choice.blockIds.insert(block.id);
        redraw();
    });
    for (const AnalyticsExportBlock& block : blocks) {
        QCheckBox* check = addCheckLine(block.title, block.period.shortLabel(), false);
        check->setObjectName(QStringLiteral("analyticsExportBlock_") + block.id);
        connect(check, &QCheckBox::clicked, this, [this, id = block.id] {
            // remove() returns false when the id was not in the set, so one call both unticks a
            // chart and tells whether it has to be ticked instead.
            if (!m_choice.blockIds.remove(id))
                m_choice.blockIds.insert(id);
            redraw();
        });
        // The boxes are appended in the order of m_blocks, since redraw() pairs the two lists by
        // index.
        m_blockChecks.append(check);
    }
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_generate->setObjectName(QStringLiteral("analyticsExportGenerate"));
    m_generate->setIcon(themedIcon(u"picture_as_pdf", Qt::white));
    connect(m_generate, &QPushButton::clicked, this, [this] { closeWith(QVariant::fromValue(m_choice)); });
    setActions({ cancel, m_generate });
    // This must come after every control has been made, as redraw() touches them all. It also
    // gives the orientation bar, created empty, its first items.
    redraw();
}

QCheckBox* AnalyticsExportDialog::addCheckLine(const QString& text, const QString& trailing, bool bold)
{
    // Only the box is returned, for the caller to name and connect; the line around it goes into
    // the form here.
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    auto* check = new QCheckBox(text, content);
    if (bold)
        check->setStyleSheet(QStringLiteral("font-weight: 700;"));
    row->addWidget(check, 1);
    if (!trailing.isEmpty()) {
        auto* label = new QLabel(trailing, content);
        label->setTextFormat(Qt::PlainText);
        label->setProperty("textRole", QStringLiteral("caption"));
        row->addWidget(label);
    }
    // The whole line takes the tap: a click beside the box or on the trailing text ticks it too.
    auto* line = new AppClickableTableRow(content);
    line->setObjectName(QStringLiteral("analyticsExportLine"));
    // The box takes the keyboard itself: the line is no second stop of the Tab chain.
    line->setFocusPolicy(Qt::NoFocus);
    // click() acts like a user's click and emits clicked, so the caller's handler runs for a tap
    // anywhere on the line. With setChecked() the box would change while m_choice stayed as it
    // was.
    connect(line, &AppClickableTableRow::clicked, check, &QCheckBox::click);
    fields()->addFullWidthField(line);
    return check;
}

void AnalyticsExportDialog::redraw()
{
    // Any value other than "landscape" is shown as portrait, so exactly one of the two segments is
    // selected.
    const bool landscape = m_choice.orientation == u"landscape";
    m_orientation->setItems({
        { QStringLiteral("Paisagem"), landscape,
            [this] {
                m_choice.orientation = QStringLiteral("landscape");
                redraw();
            },
            AppIconKind::cropLandscape },
        { QStringLiteral("Retrato"), !landscape,
            [this] {
                m_choice.orientation = QStringLiteral("portrait");
                redraw();
            },
            AppIconKind::cropPortrait },
    });
    m_kpis->setChecked(m_choice.includeKpis);
    m_all->setChecked(m_choice.blockIds.size() == m_blocks.size());
    for (qsizetype i = 0; i < m_blocks.size(); ++i)
        m_blockChecks.at(i)->setChecked(m_choice.blockIds.contains(m_blocks.at(i).id));
    // A report needs some content: no charts with the key figures ticked is enough, and so is one
    // chart without them.
    m_generate->setEnabled(!m_choice.blockIds.isEmpty() || m_choice.includeKpis);
}

QCoro::Task<std::optional<AnalyticsExportChoice>> showAnalyticsExportDialog(
    QWidget* context, QList<AnalyticsExportBlock> blocks)
{
    // The dialog's run is held in a local: a by-value argument inside the awaited expression is freed twice by
    // this compiler's optimised builds.
    auto running = runAppDialog(new AnalyticsExportDialog(context, blocks), AnalyticsExportDialog::dialogKey);
    const std::optional<QVariant> answer = co_await std::move(running);
    // A missing answer and one of another type both become nullopt, so callers have a single case
    // for "no choice made".
    if (!answer || !answer->canConvert<AnalyticsExportChoice>())
        co_return std::nullopt;
    co_return answer->value<AnalyticsExportChoice>();
}

} // namespace oravela

#include "moc_analytics_export_dialog.cpp"
