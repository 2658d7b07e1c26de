/*
 * Lays out one note as a colour bar beside a column with a top row of buttons and the body under
 * it. The constructor builds the bar and the row, then `fitBody` measures the plain text and
 * creates the body; each resize measures again and replaces the body only when the answer changes.
 * The tile changes neither the note nor its expanded state itself: clicks go out through the given
 * actions or `expandToggled`.
 */
#include "features/medical_records/widgets/team_note_tile.h"

#include "core/json/json_read.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/rich_text/rich_content_preview.h"
#include "features/medical_records/models/team_note_rules.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

namespace {

// Used both to measure the text and to cut the preview, so the expand button and the cut agree.
constexpr int collapsedLines = 3;
const QColor neutralBar(0xD0, 0xD4, 0xDA);

} // namespace

// `m_plain` is read from `m_note`, which is declared before it and so is already filled; the
// `note` parameter has been moved from by then.
TeamNoteTile::TeamNoteTile(
    QJsonObject note, bool canEdit, bool expanded, const TeamNoteActions& actions, QWidget* parent)
    : QFrame(parent)
    , m_note(std::move(note))
    , m_plain(teamNotePlainText(m_note))
    , m_expanded(expanded)
{
    setObjectName(QStringLiteral("teamNoteTile"));
    const QColor bar = teamNoteColor(m_note.value(u"color")).value_or(neutralBar);
    setProperty("barColor", bar.name());
    // The selector names this tile's object name, so the grey of an archived note stays off the
    // child widgets; renaming the object would lose it.
    if (isTeamNoteArchived(m_note))
        setStyleSheet(QStringLiteral("QFrame#teamNoteTile { background: rgba(0,0,0,0.04); }"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* colourBar = new QWidget(this);
    colourBar->setObjectName(QStringLiteral("teamNoteBar"));
    colourBar->setFixedWidth(4);
    colourBar->setAttribute(Qt::WA_StyledBackground);
    colourBar->setStyleSheet(QStringLiteral("background: %1;").arg(bar.name()));
    outer->addWidget(colourBar);
    m_column = new QVBoxLayout;
    m_column->setContentsMargins(6, 6, 6, 6);
    outer->addLayout(m_column, 1);
    auto* top = new QHBoxLayout;
    m_expand = makeTextButton(QString(), this);
    m_expand->setIcon(themedIcon(expanded ? u"expand_less" : u"expand_more", appColors().inkSoft));
    m_expand->setIconSize(QSize(20, 20));
    m_expand->setObjectName(QStringLiteral("teamNoteExpand"));
    m_expand->setToolTip(expanded ? QStringLiteral("Recolher") : QStringLiteral("Expandir"));
    // Stays hidden until `fitBody` finds the text too long.
    m_expand->setVisible(false);
    // Only tells the owner: `m_expanded` is set at construction, so the other state needs a tile
    // built with the other `expanded`.
    connect(m_expand, &QPushButton::clicked, this, &TeamNoteTile::expandToggled);
    top->addWidget(m_expand);
    QLabel* meta = makeWrappedLabel(teamNoteMetaLine(m_note), this, "muted");
    meta->setObjectName(QStringLiteral("teamNoteMeta"));
    top->addWidget(meta, 1);
    const bool pinned = isTeamNotePinned(m_note);
    m_pin = makeTextButton(QString(), this);
    m_pin->setIcon(
        pinned ? themedIcon(u"push_pin", appColors().sage600) : themedIcon(u"push_pin_outlined", appColors().inkMuted));
    m_pin->setIconSize(QSize(18, 18));
    m_pin->setObjectName(QStringLiteral("teamNotePin"));
    m_pin->setToolTip(pinned ? QStringLiteral("Desafixar") : QStringLiteral("Fixar no topo"));
    m_pin->setEnabled(canEdit);
    // `actions` is captured by value, since the reference may be gone by the time of a click. The
    // function is called without a check, so it must be set.
    connect(m_pin, &QPushButton::clicked, this, [this, actions] { actions.togglePin(m_note); });
    top->addWidget(m_pin);
    if (canEdit) {
        m_menu = makeTextButton(QString(), this);
        m_menu->setIcon(themedIcon(u"more_vert", appColors().inkSoft));
        m_menu->setIconSize(QSize(20, 20));
        // The three dots alone say a menu opens; the style's arrow beside them would read as an expand.
        m_menu->setStyleSheet(QStringLiteral("QPushButton::menu-indicator { image: none; width: 0px; }"));
        m_menu->setObjectName(QStringLiteral("teamNoteMenu"));
        m_menu->setToolTip(QStringLiteral("Mais"));
        auto* menu = new QMenu(m_menu);
        // Two rights apply: `canEdit` gives the menu, the note's own `can_edit` adds "Editar" and
        // "Excluir". With the first alone, an unarchived note offers "Duplicar" and "Arquivar".
        const bool noteEditable = readBool(m_note, u"can_edit");
        const auto add = [this, menu](const QString& label, const std::function<void(const QJsonObject&)>& act) {
            connect(menu->addAction(label), &QAction::triggered, this, [this, act] { act(m_note); });
        };
        if (noteEditable)
            add(QStringLiteral("Editar"), actions.edit);
        add(QStringLiteral("Duplicar"), actions.duplicate);
        add(isTeamNoteArchived(m_note) ? QStringLiteral("Desarquivar") : QStringLiteral("Arquivar"),
            actions.toggleArchive);
        if (noteEditable)
            add(QStringLiteral("Excluir"), actions.remove);
        m_menu->setMenu(menu);
        top->addWidget(m_menu);
    }
    m_column->addLayout(top);
    // Comes last because it needs `m_column` and `m_expand`. `m_long` is still empty here, so this
    // first call gets past the early return and creates the body.
    fitBody();
}

bool TeamNoteTile::runsPastThreeLines(const QString& plain, const QFont& font, int width)
{
    QString text = plain;
    // `QTextLayout` breaks a line at the line separator, not at a newline character; without this,
    // a note of four short lines could count as one.
    text.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(text, font);
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(width, 0));
        // Stops at the fourth line, which already settles the answer, so a very long note costs no
        // more to measure than a slightly long one.
        if (++lines > collapsedLines)
            break;
    }
    layout.endLayout();
    return lines > collapsedLines;
}

void TeamNoteTile::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    fitBody();
}

void TeamNoteTile::fitBody()
{
    // The bar, the column's margins and 4 px of air.
    const int width = this->width() - 4 - 12 - 4;
    const bool isLong = runsPastThreeLines(m_plain, font(), width);
    // A resize that leaves the answer as it was keeps the present body. At 320 px the text is
    // measured in 300; narrowing the tile rebuilds the body only once a fourth line appears.
    if (m_long == isLong)
        return;
    m_long = isLong;
    m_expand->setVisible(isLong);
    if (m_body) {
        // Out of sight at once: the preview measured for the old width goes when the event loop is free.
        m_column->removeWidget(m_body);
        m_body->hide();
        m_body->deleteLater();
    }
    // The body goes through the preview's reader and sanitiser, whatever markup the service sent.
    m_body = new RichContentPreview(readText(m_note, u"body"), QJsonValue(),
        m_expanded || !isLong ? std::nullopt : std::optional<int>(collapsedLines), this);
    m_body->setObjectName(QStringLiteral("teamNoteBody"));
    m_column->addWidget(m_body);
    // A child added to a parent already on screen starts hidden, as happens when a resize replaces
    // the body.
    m_body->show();
}

QStringList TeamNoteTile::menuEntries() const
{
    QStringList entries;
    // Without `canEdit` no menu was made, and the list comes back empty.
    if (m_menu) {
        for (const QAction* action : m_menu->menu()->actions())
            entries.append(action->text());
    }
    return entries;
}

} // namespace oravela

#include "moc_team_note_tile.cpp"
