/*
 * Shows one member's agenda page as two bodies, one visible at a time: colour, save button and
 * editors while the agenda is on, a hint and another save button while it is off. The switch and
 * the colour write straight into the draft shared through the section, whose save sends them. The
 * hour and block editors go another way: they are built from the stored member, not from the
 * draft, and built again only when the stored name or login differs.
 */
#include "features/profile/widgets/member_agenda_tab.h"

#include "core/json/json_read.h"
#include "core/widgets/color/app_color_picker_field.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/app_switch_row.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "features/agenda_settings/professional_week_editor.h"
#include "features/appointment_detail/time_blocks_list.h"
#include "features/profile/widgets/member_access_section.h"
#include "features/profile/widgets/profile_card_parts.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

MemberAgendaTab::MemberAgendaTab(MemberAccessSection& section, QWidget* parent)
    : QWidget(parent)
    , m_section(section)
{
    setObjectName(QStringLiteral("memberAgendaTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 16, 16, 24);
    column->setSpacing(12);
    m_switch = new AppSwitch(this);
    // Seeded before toggled is connected, so this writes nothing back to the draft; the
    // refreshLive() that ends the constructor sets the first state.
    m_switch->setChecked(section.draft().hasAgenda);
    column->addWidget(makeSwitchWithTexts(m_switch, QStringLiteral("Aparece na agenda"),
        QStringLiteral("Desative para ocultar este profissional da agenda."), this));
    m_onBody = new QWidget(this);
    auto* on = new QVBoxLayout(m_onBody);
    on->setContentsMargins(0, 0, 0, 0);
    on->setSpacing(12);
    m_color = new AppColorPickerField(QStringLiteral("Cor na agenda"), section.draft().agendaColor, m_onBody);
    connect(m_color, &AppColorPickerField::colorChanged, this,
        [this](const QString& color) { m_section.draft().agendaColor = color; });
    on->addWidget(m_color);
    on->addWidget(section.makeSaveButton(QStringLiteral("Salvar agenda"), m_onBody), 0, Qt::AlignLeft);
    m_editors = new QWidget(m_onBody);
    m_editorsColumn = new QVBoxLayout(m_editors);
    m_editorsColumn->setContentsMargins(0, 0, 0, 0);
    m_editorsColumn->setSpacing(12);
    on->addWidget(m_editors);
    column->addWidget(m_onBody);
    m_offBody = new QWidget(this);
    auto* off = new QVBoxLayout(m_offBody);
    off->setContentsMargins(0, 0, 0, 0);
    off->addWidget(makeWrappedLabel(
        QStringLiteral("Ative a agenda para configurar cor, horários e bloqueios. Não esqueça de salvar."), m_offBody,
        "muted"));
    // The off body needs its own save button: the other one is hidden with m_onBody, and turning
    // the agenda off is itself an edit to send.
    off->addWidget(section.makeSaveButton(QStringLiteral("Salvar agenda"), m_offBody), 0, Qt::AlignLeft);
    column->addWidget(m_offBody);
    column->addStretch(1);
    connect(m_switch, &AppSwitch::toggled, this, [this](bool checked) {
        m_section.draft().hasAgenda = checked;
        refreshLive();
    });
    refreshLive();
}

void MemberAgendaTab::refreshLive()
{
    const bool on = m_section.draft().hasAgenda;
    m_onBody->setVisible(on);
    m_offBody->setVisible(!on);
    // While the agenda is off the editors stay as they were, or unbuilt; turning it on compares
    // them with the stored member.
    if (on)
        rebuildEditors();
}

void MemberAgendaTab::rebuildEditors()
{
    // Hours and blocks are stored under the name the service holds, and the login it holds: a name typed
    // but not saved would put them under somebody else.
    const QJsonObject& member = m_section.member();
    const QString name = readText(member, u"name").trimmed();
    const QString user = jsonIdAsString(member.value(u"user_id")).value_or(QString());
    // m_built tells the first run from an unchanged one. A member with neither name nor login
    // gives two empty strings, equal to the initial fields, so without the flag the notice about
    // the missing name would not appear.
    if (m_built && name == m_editorsName && user == m_editorsUser)
        return;
    m_built = true;
    m_editorsName = name;
    m_editorsUser = user;
    // A layout item does not own its widget, so both are deleted here.
    while (QLayoutItem* item = m_editorsColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The getters hand these out, so they must not point at deleted editors; with an empty name
    // they stay null.
    m_week = nullptr;
    m_blocks = nullptr;
    m_editorsColumn->addWidget(profileSectionTitle(QStringLiteral("Programação semanal"), m_editors));
    m_editorsColumn->addWidget(
        makeWrappedLabel(QStringLiteral("Salva automaticamente a cada alteração."), m_editors, "muted"));
    if (name.isEmpty()) {
        m_editorsColumn->addWidget(
            makeWrappedLabel(QStringLiteral("Nome do profissional indisponível."), m_editors, "muted"));
        return;
    }
    // A missing login is passed on as no value, not as an empty string.
    std::optional<QString> userId;
    if (!user.isEmpty())
        userId = user;
    m_week = new ProfessionalWeekEditor({ name, userId }, m_editors);
    m_editorsColumn->addWidget(m_week);
    m_editorsColumn->addWidget(profileSectionTitle(QStringLiteral("Bloqueios pontuais"), m_editors));
    m_blocks = new TimeBlocksList({ .kind = TimeBlocksOwner::Kind::professional, .name = name }, m_editors);
    m_editorsColumn->addWidget(m_blocks);
}

} // namespace oravela

#include "moc_member_agenda_tab.cpp"
