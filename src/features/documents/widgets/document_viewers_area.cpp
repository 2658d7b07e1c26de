/*
 * Edits who may see a template directly in the DocumentTemplateState it is given: the switch
 * writes wholeClinic and the chooser replaces viewerIds. After a user's change the state is
 * written first, refresh() then brings the controls in line with it, and changed() comes last, so
 * listeners find both up to date. The failure flags decide which controls are visible, and the
 * lock decides whether they accept input.
 */
#include "features/documents/widgets/document_viewers_area.h"

#include "core/widgets/fields/app_switch.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/select/app_multi_chip_select.h"
#include "features/documents/models/document_template_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

namespace {

QLabel* viewersText(const QString& text, const char* role, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setProperty("textRole", QString::fromLatin1(role));
    return label;
}

} // namespace

// The state is kept by reference and must outlive this widget.
DocumentViewersArea::DocumentViewersArea(DocumentTemplateState& state, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("documentViewersArea"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    m_failure = viewersText(
        QStringLiteral("Não consegui carregar quem pode ver este modelo. Salvar não muda a lista."), "danger", this);
    layout->addWidget(m_failure);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Toda a clínica pode ver"), this), 1);
    m_switch = new AppSwitch(this);
    m_switch->setObjectName(QStringLiteral("documentWholeClinic"));
    row->addWidget(m_switch);
    layout->addLayout(row);
    m_memberError = viewersText(QStringLiteral("Não consegui carregar a equipe agora para escolher os nomes. Quem já "
                                               "estava marcado continua marcado."),
        "muted", this);
    layout->addWidget(m_memberError);
    m_chooser = new AppMultiChipSelect(QStringLiteral("Quem pode ver"), this);
    m_chooser->setObjectName(QStringLiteral("documentViewersChooser"));
    m_chooser->setIcon(AppIconKind::person);
    layout->addWidget(m_chooser, 0, Qt::AlignLeft);
    m_summary = viewersText(QString(), "caption", this);
    m_summary->setObjectName(QStringLiteral("documentViewersSummary"));
    layout->addWidget(m_summary);
    connect(m_switch, &AppSwitch::toggled, this, [this](bool on) {
        // refresh() sets the switch from the state, which can raise toggled again; comparing with
        // the state keeps that from being reported as a user's change.
        if (m_locked || on == m_state.wholeClinic)
            return;
        m_state.wholeClinic = on;
        refresh();
        emit changed();
    });
    connect(m_chooser, &AppMultiChipSelect::selectionChanged, this, [this](const QVariantList& values) {
        if (m_locked)
            return;
        // The set is rebuilt from the full selection, so a member who was deselected drops out.
        m_state.viewerIds.clear();
        for (const QVariant& value : values)
            m_state.viewerIds.insert(value.toLongLong());
        refresh();
        emit changed();
    });
    refresh();
}

void DocumentViewersArea::setMembers(const JsonList& members, std::optional<qint64> self)
{
    QList<AppSelectOption> options;
    for (const QJsonObject& member : members) {
        const std::optional<qint64> id = jsonIdAsInt(member.value(u"id"));
        // Skips members without a usable id, the signed-in user, and ids that are not JSON
        // numbers: 12 is kept, the string "12" is not. When self is empty it equals no id, so
        // nobody is left out on that ground.
        if (!id || id == self || !member.value(u"id").isDouble())
            continue;
        QString name = readText(member, u"name");
        options.append(AppSelectOption { *id, name.isEmpty() ? QStringLiteral("Sem nome") : name });
    }
    m_chooser->setOptions(options);
    // A list that arrives after a failure replaces the error message with the chooser.
    m_membersFailed = false;
    refresh();
}

void DocumentViewersArea::setMembersFailed()
{
    m_chooser->setOptions({});
    m_membersFailed = true;
    refresh();
}

void DocumentViewersArea::setViewersFailed()
{
    m_viewersFailed = true;
    refresh();
}

// Disabling the controls stops only user input, so the handlers also check m_locked before they
// write to the state.
void DocumentViewersArea::setLocked(bool locked)
{
    m_locked = locked;
    m_switch->setEnabled(!locked);
    m_chooser->setEnabled(!locked);
}

// Reads the label, so it gives the sentence of the last refresh() even while the label is hidden.
QString DocumentViewersArea::summary() const { return m_summary->text(); }

void DocumentViewersArea::refresh()
{
    m_failure->setVisible(m_viewersFailed);
    m_switch->setVisible(!m_viewersFailed);
    m_switch->setChecked(m_state.wholeClinic);
    // The chooser or the team error appears only when single members are to be picked. With the
    // whole clinic switched on both are hidden, but viewerIds is left alone, so switching it off
    // brings the earlier choice back.
    const bool choosing = !m_viewersFailed && !m_state.wholeClinic;
    m_memberError->setVisible(choosing && m_membersFailed);
    m_chooser->setVisible(choosing && !m_membersFailed);
    QVariantList chosen;
    for (const qint64 id : std::as_const(m_state.viewerIds))
        chosen.append(id);
    m_chooser->setSelectedValues(chosen);
    m_summary->setVisible(!m_viewersFailed);
    m_summary->setText(m_state.viewersSummary());
}

} // namespace oravela

#include "moc_document_viewers_area.cpp"
