/*
 * Shows whose agenda is on screen in one of two forms: a caption beside a chip with the person's
 * avatar and name, or a single compact chip without the name. Both forms are built once in the
 * constructor, and setCompact swaps their visibility. setPerson fills the wide chip even while it
 * is hidden, so the two calls may come in either order. An info button stays beside either form.
 */
#include "features/agenda/widgets/agenda_my_agenda_row.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/select/app_select_avatar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolTip>

#include <algorithm>

namespace oravela {

namespace {

// A chip tinted with the primary colour, holding the widgets handed to it.
QFrame* tintedChip(const QString& name, QWidget* parent)
{
    auto* chip = new QFrame(parent);
    chip->setObjectName(name);
    const QColor primary = currentAccent().primary;
    // Limited to the chip by its name, because QLabel derives from QFrame and would otherwise get
    // a border of its own. The second rule colours the text of the labels placed inside. HexArgb
    // carries the alpha of the two tints.
    chip->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 14px; }"
                                       "QFrame#%1 QLabel { color: %4; font-weight: 600; }")
                            .arg(name, withOpacity(primary, 0.10).name(QColor::HexArgb),
                                withOpacity(primary, 0.35).name(QColor::HexArgb), primary.name()));
    // Left empty here; callers add their widgets through the chip's layout().
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(6, 3, 10, 3);
    row->setSpacing(6);
    return chip;
}

QLabel* iconLabel(AppIconKind kind, const QColor& color, QWidget* parent)
{
    auto* icon = new QLabel(parent);
    icon->setPixmap(appIconPixmap(kind, color, 18));
    return icon;
}

} // namespace

AgendaMyAgendaRow::AgendaMyAgendaRow(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("agendaMyAgendaRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);

    m_wideLabel = new QWidget(this);
    auto* labelRow = new QHBoxLayout(m_wideLabel);
    labelRow->setContentsMargins(0, 0, 0, 0);
    labelRow->setSpacing(6);
    labelRow->addWidget(iconLabel(AppIconKind::person, appColors().inkMuted, m_wideLabel));
    auto* label = new QLabel(QStringLiteral("Minha Agenda"), m_wideLabel);
    QFont font = label->font();
    font.setPixelSize(13);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    labelRow->addWidget(label);
    // The same slot whatever the font, so the chip starts where the other rows' chips do.
    m_wideLabel->setFixedWidth(std::max(140, m_wideLabel->sizeHint().width()));

    m_personChip = tintedChip(QStringLiteral("agendaMyAgendaChip"), this);
    m_avatar = new AppSelectAvatar(QString(), QString(), 20, m_personChip);
    m_name = new QLabel(m_personChip);
    m_name->setObjectName(QStringLiteral("agendaMyAgendaName"));
    // Keeps a name with characters such as "<" from being read as markup.
    m_name->setTextFormat(Qt::PlainText);
    m_personChip->layout()->addWidget(m_avatar);
    m_personChip->layout()->addWidget(m_name);

    m_compactChip = tintedChip(QStringLiteral("agendaMyAgendaCompactChip"), this);
    m_compactChip->layout()->addWidget(iconLabel(AppIconKind::person, currentAccent().primary, m_compactChip));
    m_compactChip->layout()->addWidget(new QLabel(QStringLiteral("Minha Agenda"), m_compactChip));
    // The row starts in its wide form, the same state as setCompact(false).
    m_compactChip->hide();

    auto* hint = new AppIconButton(AppIconKind::info, agendaMyAgendaHint(), this);
    hint->setObjectName(QStringLiteral("agenda-my-agenda-hint"));
    // A click opens the button's tip just below it for up to 8 seconds. The button is also the
    // connection's context, so the lambda cannot outlive the pointer it captures.
    connect(hint, &QAbstractButton::clicked, hint,
        [hint] { QToolTip::showText(hint->mapToGlobal(QPoint(0, hint->height())), hint->toolTip(), hint, {}, 8000); });
    row->addWidget(m_wideLabel);
    row->addWidget(m_personChip);
    row->addWidget(m_compactChip);
    row->addWidget(hint);
}

void AgendaMyAgendaRow::setPerson(const QString& displayName, const QString& avatarUrl)
{
    m_avatar->setPerson(displayName, avatarUrl);
    m_name->setText(displayName);
}

void AgendaMyAgendaRow::setCompact(bool compact)
{
    // The compact chip takes the opposite value of the other two, so the forms never stand side by
    // side.
    m_wideLabel->setVisible(!compact);
    m_personChip->setVisible(!compact);
    m_compactChip->setVisible(compact);
}

// Read back from the label, which is this class's own record of the name; it is empty until
// setPerson is called.
QString AgendaMyAgendaRow::shownName() const { return m_name->text(); }

// A free function, so the text can be had without building a row.
QString agendaMyAgendaHint()
{
    return QString::fromUtf8("Você vê só a sua agenda. Para ver a dos colegas, peça ao administrador: Configurações › "
                             "Equipe › Agenda › Ver agenda de todos os profissionais.");
}

} // namespace oravela
