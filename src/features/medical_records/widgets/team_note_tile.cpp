#include "features/medical_records/widgets/team_note_tile.h"

#include "core/json/json_read.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/rich_text/rich_content_preview.h"
#include "features/medical_records/models/team_note_rules.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

constexpr int collapsedLines = 3;
const QColor neutralBar(0xD0, 0xD4, 0xDA);

} // namespace

TeamNoteTile::TeamNoteTile(
    QJsonObject note, bool canEdit, bool expanded, const TeamNoteActions& actions, QWidget* parent)
    : QFrame(parent)
    , m_note(std::move(note))
{
    setObjectName(QStringLiteral("teamNoteTile"));
    const QColor bar = teamNoteColor(m_note.value(u"color")).value_or(neutralBar);
    setProperty("barColor", bar.name());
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
    auto* column = new QVBoxLayout;
    column->setContentsMargins(6, 6, 6, 6);
    outer->addLayout(column, 1);
    auto* top = new QHBoxLayout;
    const QString plain = teamNotePlainText(m_note);
    // A rough measure on the text's own lines; a long single line is cut by the preview all the same.
    const bool isLong = plain.count(u'\n') >= collapsedLines || plain.size() > 240;
    if (isLong) {
        QPushButton* expand = makeTextButton(expanded ? QStringLiteral("▴") : QStringLiteral("▾"), this);
        expand->setToolTip(expanded ? QStringLiteral("Recolher") : QStringLiteral("Expandir"));
        connect(expand, &QPushButton::clicked, this, &TeamNoteTile::expandToggled);
        top->addWidget(expand);
    }
    QLabel* meta = makeWrappedLabel(teamNoteMetaLine(m_note), this, "muted");
    meta->setObjectName(QStringLiteral("teamNoteMeta"));
    top->addWidget(meta, 1);
    const bool pinned = isTeamNotePinned(m_note);
    m_pin = makeTextButton(pinned ? QStringLiteral("★") : QStringLiteral("☆"), this);
    m_pin->setObjectName(QStringLiteral("teamNotePin"));
    m_pin->setToolTip(pinned ? QStringLiteral("Desafixar") : QStringLiteral("Fixar no topo"));
    m_pin->setEnabled(canEdit);
    connect(m_pin, &QPushButton::clicked, this, [this, actions] { actions.togglePin(m_note); });
    top->addWidget(m_pin);
    if (canEdit) {
        m_menu = makeTextButton(QStringLiteral("⋯"), this);
        m_menu->setObjectName(QStringLiteral("teamNoteMenu"));
        m_menu->setToolTip(QStringLiteral("Mais"));
        auto* menu = new QMenu(m_menu);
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
    column->addLayout(top);
    // The body goes through the preview's reader and sanitiser, whatever markup the service sent.
    auto* body = new RichContentPreview(readText(m_note, u"body"), QJsonValue(),
        expanded || !isLong ? std::nullopt : std::optional<int>(collapsedLines), this);
    body->setObjectName(QStringLiteral("teamNoteBody"));
    column->addWidget(body);
}

QStringList TeamNoteTile::menuEntries() const
{
    QStringList entries;
    if (m_menu) {
        for (const QAction* action : m_menu->menu()->actions())
            entries.append(action->text());
    }
    return entries;
}

} // namespace oravela

#include "moc_team_note_tile.cpp"
