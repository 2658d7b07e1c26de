/*
 * Builds one fixed card inside a page scaffold, all of it in the constructor: buildCard() makes
 * the visible texts and the directory button, and buildOtherWay() makes a folded part with the
 * connector's address. Nothing is loaded, so the page has no waiting or failed state to manage.
 * The state that changes afterwards is whether the folded part is open, and it lives in the
 * checked state of m_toggle. Links and the address come from AiAssistantLinks, and pages are
 * opened through openLinkOrNotice().
 */
#include "features/ai_settings/screens/ai_assistants_settings_tab.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/notices/link_or_notice.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/ai_settings/models/ai_assistant_links.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

// The scaffold is created first because the body hands it the header and then the content.
// buildCard() also fills m_toggle and m_otherWay, so the header's accessors return null until it
// has run.
AiAssistantsSettingsTab::AiAssistantsSettingsTab(QWidget* parent)
    : QWidget(parent)
    , m_scaffold(new PageScaffold(this))
{
    setObjectName(QStringLiteral("aiAssistantsSettingsTab"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scaffold);
    auto* header = new PageHeader(QStringLiteral("Claude e ChatGPT"));
    header->setSubtitle(QStringLiteral("Tire dúvidas do Oravela direto no seu assistente de IA"));
    QPushButton* help = makeTextButton(QStringLiteral("Como funciona"));
    help->setIcon(themedIcon(u"help_outline", appColors().sage700));
    connect(help, &QPushButton::clicked, this, [this] { openLinkOrNotice(this, AiAssistantLinks::helpPage()); });
    header->setActions({ help });
    m_scaffold->setHeader(header);
    m_scaffold->setScrollable(true);
    m_scaffold->setContent(buildCard());
    // The content is complete at this point, so the page goes straight to its data state.
    m_scaffold->setStatus(PageStatus::data);
}

// Returns a plain page widget wrapping the card, not the card itself; the caller hands that page
// to the scaffold.
QWidget* AiAssistantsSettingsTab::buildCard()
{
    auto* card = new AppSurfaceCard;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(makeWrappedLabel(QStringLiteral("Use o Oravela no Claude e no ChatGPT"), content, "subtitle"));
    column->addWidget(makeWrappedLabel(
        QString::fromUtf8(
            "Pergunte, por exemplo, \"como repito um agendamento toda semana no Oravela?\" e o assistente "
            "responde com o guia da nossa central de ajuda. Ele também mostra os planos e os horários "
            "livres para um treinamento da equipe."),
        content, "muted"));
    column->addWidget(makeWrappedLabel(
        QString::fromUtf8("O assistente não entra na sua clínica: não vê agenda, pacientes, prontuário nem financeiro. "
                          "Não escreva dados de paciente na conversa, ele não precisa deles."),
        content, "muted"));
    // The left alignment keeps the button at its own width; without it the column would stretch
    // the button across the card.
    column->addWidget(directoryButton(QStringLiteral("Conectar ao Claude"), AiAssistantLinks::directoryPage(), content),
        0, Qt::AlignLeft);
    m_toggle = makeTextButton(QStringLiteral("Outro jeito"), content);
    m_toggle->setObjectName(QStringLiteral("aiAssistantsOtherWay"));
    // Being checkable, the button keeps the open or closed state itself and emits toggled() with
    // the new value, so no separate flag is needed.
    m_toggle->setCheckable(true);
    m_toggle->setIcon(themedIcon(u"expand_more", appColors().inkMuted));
    column->addWidget(m_toggle, 0, Qt::AlignLeft);
    m_otherWay = buildOtherWay(content);
    // Hidden explicitly, so showing the page later does not reveal it. This matches the toggle,
    // which starts unchecked with the expand_more icon.
    m_otherWay->hide();
    column->addWidget(m_otherWay);
    // Visibility and arrow change together from the same value: open shows the body with
    // expand_less, closed hides it with expand_more. Calling setChecked() on the toggle from code
    // goes through here too.
    connect(m_toggle, &QPushButton::toggled, this, [this](bool open) {
        m_otherWay->setVisible(open);
        m_toggle->setIcon(themedIcon(open ? u"expand_less" : u"expand_more", appColors().inkMuted));
    });
    card->setContent(content);
    // The card keeps its own height; the page's free space stays below it.
    auto* page = new QWidget;
    auto* stack = new QVBoxLayout(page);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(card);
    stack->addStretch(1);
    return page;
}

// Returns the folded body already parented; hiding it and showing it again is left to buildCard().
QWidget* AiAssistantsSettingsTab::buildOtherWay(QWidget* parent)
{
    auto* body = new QWidget(parent);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(
        makeWrappedLabel(QStringLiteral("Se o seu assistente pedir um endereço de conector, use este:"), body));
    auto* row = new QHBoxLayout;
    auto* address = new QLabel(AiAssistantLinks::connectorAddress(), body);
    address->setObjectName(QStringLiteral("aiConnectorAddress"));
    // Plain text keeps the label from guessing a format and treating characters of the address as
    // markup.
    address->setTextFormat(Qt::PlainText);
    // Selection by mouse and keyboard lets the address be taken by hand, apart from the copy
    // button.
    address->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    row->addWidget(address, 1);
    auto* copy = new AppIconButton(AppIconKind::copy, QStringLiteral("Copiar"), body);
    copy->setObjectName(QStringLiteral("aiConnectorCopy"));
    // The address is asked for again at the click, from the same function that filled the label,
    // so both give the same text. The confirmation appears only when copyToClipboard() reports
    // success.
    connect(copy, &QAbstractButton::clicked, this, [this] {
        if (copyToClipboard(AiAssistantLinks::connectorAddress(), this))
            AppNotice::info(this, QStringLiteral("Endereço copiado"));
    });
    row->addWidget(copy);
    column->addLayout(row);
    return body;
}

// Static and free of tab state, so it can be used without an instance; the parent decides who owns
// the button.
QPushButton* AiAssistantsSettingsTab::directoryButton(const QString& label, const QString& address, QWidget* parent)
{
    QPushButton* button = makeFilledButton(label, parent);
    button->setObjectName(QStringLiteral("aiDirectoryButton"));
    // The assistant's own mark is not shipped: a neutral assistant icon stands for its site.
    const bool assistantSite = AiAssistantLinks::isAssistantSite(address);
    button->setIcon(themedIcon(assistantSite ? u"smart_toy" : u"open_in_new", appColors().surface));
    // The icon's name is also kept as a property, because a QIcon set on a button does not give
    // back the name it was made from. Both lines must make the same choice.
    button->setProperty("iconName", assistantSite ? QStringLiteral("smart_toy") : QStringLiteral("open_in_new"));
    // The address is captured by value, since the reference parameter may be gone by the time of
    // the click. The button is the connection's context, so the handler goes away with it.
    QObject::connect(button, &QPushButton::clicked, button, [button, address] { openLinkOrNotice(button, address); });
    return button;
}

} // namespace oravela

#include "moc_ai_assistants_settings_tab.cpp"
