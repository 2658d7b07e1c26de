/*
 * Lays out the header in one of two forms, chosen once in the constructor from the wide flag, and
 * turns clicks into signals for the page; only the phone call is carried out here. The wide form
 * keeps its buttons in m_row together with a slot for tabs. The narrow form gathers the main
 * buttons in m_actions, which moves between m_row and m_secondLine as the width allows, and puts
 * the rest in a menu. Widgets of the form not built stay null, and later methods test those
 * pointers to tell the forms apart.
 */
#include "features/medical_records/widgets/medical_record_header.h"

#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/utils/phone_call_uri.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/data/patient_avatar.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/notices/link_or_notice.h"
#include "features/medical_records/widgets/record_icon_button.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// A name made only of spaces counts as missing, so "  " gives "Paciente" and the header still has
// something to show.
QString headerPatientName(const QJsonObject& patient)
{
    const QString name = readText(patient, u"full_name").trimmed();
    return name.isEmpty() ? QStringLiteral("Paciente") : name;
}

} // namespace

MedicalRecordHeader::MedicalRecordHeader(MedicalRecordHeaderOffers offers, QWidget* parent)
    : QWidget(parent)
    , m_offers(offers)
{
    setObjectName(QStringLiteral("medicalRecordHeader"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new AppSurfaceCard(this);
    card->setPadding({ 8, 6, 8, 6 });
    outer->addWidget(card);
    auto* content = new QWidget(card);
    m_content = content;
    card->setContent(content);
    auto* lines = new QVBoxLayout(content);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    m_row = new QHBoxLayout;
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(4);
    // Has to come before the first addIcon(): the buttons take layout->parentWidget() as their
    // parent, and that is null until the row belongs to the content's layout.
    lines->addLayout(m_row);
    RecordIconButton* back
        = addIcon(QStringLiteral("arrow_back"), QStringLiteral("recordBack"), QStringLiteral("Voltar"));
    connect(back, &QAbstractButton::clicked, this, &MedicalRecordHeader::backRequested);
    // The slot holds the avatar's place in the row, so setPatient() can replace the avatar without
    // working out a position in m_row.
    m_avatarSlot = new QWidget(content);
    auto* avatarLayout = new QHBoxLayout(m_avatarSlot);
    avatarLayout->setContentsMargins(4, 0, 4, 0);
    m_row->addWidget(m_avatarSlot);
    m_name = new ElidedLabel(QStringLiteral("Paciente"), content);
    m_name->setObjectName(QStringLiteral("recordPatientName"));
    QFont nameFont = m_name->font();
    nameFont.setPixelSize(offers.wide ? 20 : 17);
    nameFont.setWeight(QFont::DemiBold);
    m_name->setFont(nameFont);
    // Wide: the name is capped at 280 pixels and the tab slot takes the spare width. Narrow: the
    // name takes it, and a click on the name, caught in eventFilter(), does the work of the info
    // button.
    if (offers.wide) {
        m_name->setMaximumWidth(280);
        m_row->addWidget(m_name);
        RecordIconButton* info
            = addIcon(QStringLiteral("info"), QStringLiteral("recordInfo"), QStringLiteral("Informações do cadastro"));
        connect(info, &QAbstractButton::clicked, this, &MedicalRecordHeader::infoRequested);
        m_tabSlot = new QWidget(content);
        m_tabSlot->setObjectName(QStringLiteral("recordHeaderTabSlot"));
        m_row->addWidget(m_tabSlot, 1);
    } else {
        m_name->setCursor(Qt::PointingHandCursor);
        m_name->installEventFilter(this);
        m_row->addWidget(m_name, 1);
    }
    addTrailingActions();
}

RecordIconButton* MedicalRecordHeader::addIcon(
    const QString& name, const QString& objectName, const QString& tooltip, QBoxLayout* into)
{
    // Without a target layout the button goes at the end of m_row, so the order of the calls is
    // the order on screen.
    QBoxLayout* layout = into ? into : m_row;
    auto* button = new RecordIconButton(name, tooltip, 20, layout->parentWidget());
    button->setObjectName(objectName);
    layout->addWidget(button);
    return button;
}

// The layout passed in must already sit on a widget, which becomes the parent of the buttons. In
// the narrow form that widget is m_actions, and setActionsWrapped() relies on the buttons being
// its direct children.
void MedicalRecordHeader::addMainActions(QBoxLayout* into)
{
    m_important = addIcon(QStringLiteral("warning_amber"), QStringLiteral("recordImportantToggle"),
        QStringLiteral("Informações importantes"), into);
    connect(m_important, &QAbstractButton::clicked, this, &MedicalRecordHeader::importantToggled);
    m_alerts = addIcon(
        QStringLiteral("notifications"), QStringLiteral("recordAlerts"), QStringLiteral("Avisos do paciente"), into);
    connect(m_alerts, &QAbstractButton::clicked, this, &MedicalRecordHeader::alertsRequested);
    if (m_offers.assistant) {
        QPushButton* assistant = makeFilledButton(QStringLiteral("Assistente de IA"), into->parentWidget());
        assistant->setObjectName(QStringLiteral("recordAssistant"));
        assistant->setIcon(themedIcon(QStringLiteral("auto_awesome"), Qt::white));
        connect(assistant, &QPushButton::clicked, this, &MedicalRecordHeader::assistantRequested);
        into->addWidget(assistant);
    }
}

void MedicalRecordHeader::addTrailingActions()
{
    if (!m_offers.wide) {
        m_actions = new QWidget(m_content);
        m_actions->setObjectName(QStringLiteral("recordHeaderActions"));
        auto* actions = new QHBoxLayout(m_actions);
        actions->setContentsMargins(0, 0, 0, 0);
        actions->setSpacing(4);
        addMainActions(actions);
        m_row->addWidget(m_actions);
        m_more = addIcon(QStringLiteral("more_vert"), QStringLiteral("recordMore"), QStringLiteral("Mais opções"));
        connect(m_more, &QAbstractButton::clicked, this, &MedicalRecordHeader::openMoreMenu);
        m_secondLine = new QHBoxLayout;
        m_secondLine->setContentsMargins(0, 0, 0, 0);
        m_secondLine->addStretch(1);
        // The cast holds because the constructor gave m_content a QVBoxLayout. The second line has
        // only its stretch until the actions wrap, and that stretch pushes them to the right.
        static_cast<QBoxLayout*>(m_content->layout())->addLayout(m_secondLine);
        // The content's width is what fitNarrowRow() compares against, so each resize of it must
        // trigger a new check.
        m_content->installEventFilter(this);
        return;
    }
    addMainActions(m_row);
    m_refresh = addIcon(QStringLiteral("refresh"), QStringLiteral("recordRefresh"), QStringLiteral("Atualizar"));
    connect(m_refresh, &QAbstractButton::clicked, this, &MedicalRecordHeader::refreshRequested);
    if (m_offers.settings) {
        RecordIconButton* settings = addIcon(QStringLiteral("settings"), QStringLiteral("recordSettings"),
            QStringLiteral("Configurações do prontuário"));
        connect(settings, &QAbstractButton::clicked, this, &MedicalRecordHeader::settingsRequested);
    }
}

void MedicalRecordHeader::setPatient(const QJsonObject& patient)
{
    // An equal patient is skipped only once an avatar exists. m_patient starts out empty, so
    // without the second condition a first call with an empty object would leave the slot bare.
    if (patient == m_patient && !m_avatarSlot->findChildren<QWidget*>().isEmpty())
        return;
    m_patient = patient;
    m_name->setText(headerPatientName(patient));
    // Direct children only: the avatar deletes its own inner widgets, and a recursive list would
    // name them too and delete them twice.
    qDeleteAll(m_avatarSlot->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    PatientAvatar* avatar = PatientAvatar::fromMap(patient, 18, true, m_avatarSlot);
    m_avatarSlot->layout()->addWidget(avatar);
    // A child created under a visible parent starts hidden, and layouts leave hidden widgets out
    // of their size hint; it has to be shown before fitNarrowRow() measures the slot.
    avatar->show();
    // A photo that enlarges is a Tab stop: after "Voltar", where it stands, not after the page.
    keepTabStopsInPlace(m_avatarSlot);
    fitNarrowRow();
}

// The name is what tells whose record this is: the buttons beside it leave the row before it is cut.
void MedicalRecordHeader::fitNarrowRow()
{
    if (!m_actions)
        return;
    // Adds up the full widths of the row's visible widgets. m_actions is left out of the loop and
    // added afterwards, so the sum is the same whether it stands in the row or below, and the
    // layout does not flip back and forth at one width.
    int needed = 0;
    int items = 0;
    for (int i = 0; i < m_row->count(); ++i) {
        const QWidget* widget = m_row->itemAt(i)->widget();
        if (widget && !widget->isHidden() && widget != m_actions) {
            needed += widget->sizeHint().width();
            ++items;
        }
    }
    // With m_actions the row has items + 1 widgets and so items gaps. For example, widgets of 32,
    // 44, 150 and 32 make 258; actions of 140 and four gaps of 4 bring it to 414, which wraps at a
    // content width of 400 but not at 420.
    needed += m_actions->sizeHint().width() + items * m_row->spacing();
    setActionsWrapped(needed > m_content->width());
}

void MedicalRecordHeader::setActionsWrapped(bool wrapped)
{
    // Wrapping can change the content's height and so bring another resize event; the same answer
    // then stops here.
    if (wrapped == m_actionsWrapped)
        return;
    m_actionsWrapped = wrapped;
    QList<QWidget*> order = m_actions->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // On its own line the group comes after the overflow button in reading order, so that button
    // leads the Tab order; back in the row, the group is inserted just before it and the button
    // comes last.
    if (wrapped) {
        m_row->removeWidget(m_actions);
        m_secondLine->addWidget(m_actions);
        order.prepend(m_more);
    } else {
        m_secondLine->removeWidget(m_actions);
        m_row->insertWidget(m_row->indexOf(m_more), m_actions);
        order.append(m_more);
    }
    // Tab follows the lines as they read.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
}

void MedicalRecordHeader::setImportantShown(bool shown)
{
    m_important->setIconName(shown ? QStringLiteral("warning") : QStringLiteral("warning_amber"));
    m_important->setIconColor(shown ? currentAccent().primary : QColor());
}

void MedicalRecordHeader::setAlertCount(int count)
{
    // Zero and negative counts keep the plain bell; the badge gets the number unchanged.
    m_alerts->setIconName(count >= 1 ? QStringLiteral("notifications_active") : QStringLiteral("notifications"));
    m_alerts->setBadgeCount(count);
}

void MedicalRecordHeader::setRefreshEnabled(bool enabled)
{
    // Kept as a flag as well, because the narrow form has no refresh button and its menu reads the
    // state when it opens.
    m_refreshEnabled = enabled;
    if (m_refresh)
        m_refresh->setEnabled(enabled);
}

void MedicalRecordHeader::openMoreMenu()
{
    // Built anew at each opening, so it reflects the current phone number and refresh state.
    // WA_DeleteOnClose removes it afterwards; otherwise every opening would leave one more menu
    // under the header.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("recordMoreMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (phoneCallUri(readText(m_patient, u"phone")))
        connect(menu->addAction(QStringLiteral("Ligar para o paciente")), &QAction::triggered, this,
            &MedicalRecordHeader::callPatient);
    connect(menu->addAction(QStringLiteral("Informações do cadastro")), &QAction::triggered, this,
        &MedicalRecordHeader::infoRequested);
    QAction* refresh = menu->addAction(QStringLiteral("Atualizar"));
    refresh->setEnabled(m_refreshEnabled);
    connect(refresh, &QAction::triggered, this, &MedicalRecordHeader::refreshRequested);
    if (m_offers.settings)
        connect(menu->addAction(QStringLiteral("Configurações do prontuário")), &QAction::triggered, this,
            &MedicalRecordHeader::settingsRequested);
    // popup() returns at once, so the menu must outlive this method, which is why it is on the
    // heap.
    menu->popup(m_more->mapToGlobal(QPoint(0, m_more->height())));
}

void MedicalRecordHeader::callPatient()
{
    // The number is parsed again at the click, since setPatient() may have run while the menu was
    // open.
    if (const std::optional<QUrl> uri = phoneCallUri(readText(m_patient, u"phone")))
        openUrlOrNotice(this, *uri);
}

bool MedicalRecordHeader::eventFilter(QObject* watched, QEvent* event)
{
    // The new width is already set when a resize event arrives, so measuring here is not one step
    // behind. The event is passed on, as the content still needs it.
    if (watched == m_content && event->type() == QEvent::Resize)
        fitNarrowRow();
    // Only the narrow form installs the filter on the name. The release is consumed here, so the
    // label does not handle it as well.
    if (watched == m_name && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Q_EMIT infoRequested();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace oravela

#include "moc_medical_record_header.cpp"
