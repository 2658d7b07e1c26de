/*
 * Shows the four steps for installing a connector, with its activation code in large type. The
 * constructor builds the whole dialog, and inside it the code is held by the m_code label: the
 * copy button and codeText() read it from there, and finishing the dialog clears it.
 * showActivationDialog() is the awaitable way in, and its caller goes on once the dialog has
 * finished running.
 */
#include "features/device_connectors/widgets/activation_dialog.h"

#include "core/config/build_config.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/notices/link_or_notice.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace oravela {

namespace {

void addStep(QGridLayout* steps, int number, QWidget* content)
{
    // Qt reports one row for an empty grid, so the first step lands in row 1 and row 0 stays
    // empty; each later call takes the next row, in the order of the calls.
    const int row = steps->rowCount();
    // The number takes the same parent as its text, so the content must be given a parent before
    // it comes here.
    auto* label = new QLabel(QString::number(number) + QStringLiteral("."), content->parentWidget());
    label->setFixedWidth(24);
    steps->addWidget(label, row, 0, Qt::AlignTop);
    steps->addWidget(content, row, 1);
}

} // namespace

QString connectorHelpAddress() { return QStringLiteral("https://ajuda.oravela.com.br/configuracoes/equipamentos"); }

ActivationDialog::ActivationDialog(QWidget* context, const QString& connectorName, const QString& code)
    : AppDialog(dialogParentFor(context))
    , m_code(new QLabel(code))
{
    setObjectName(QStringLiteral("activationDialog"));
    setFixedWidth(520);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(12);
    const QString title = connectorName.isEmpty() ? QStringLiteral("Instalar o conector")
                                                  : QStringLiteral("Instalar o conector: ") + connectorName;
    column->addWidget(new AppDialogTitle(title, this));

    auto* steps = new QGridLayout;
    steps->setHorizontalSpacing(0);
    steps->setVerticalSpacing(8);
    // Only the host name goes into the sentence, without scheme, port or path.
    const QString webHost = QUrl(BuildConfig::webOrigin()).host();
    addStep(steps, 1,
        makeWrappedLabel(QStringLiteral("No computador onde fica o programa do aparelho, abra ") + webHost
                + QStringLiteral(" no navegador e baixe o conector em Equipamentos e exames."),
            this));
    addStep(steps, 2,
        makeWrappedLabel(
            QString::fromUtf8("Abra o arquivo ovl-connector.exe e clique em Sim quando o Windows pedir permissão."),
            this));
    auto* codeStep = new QWidget(this);
    auto* codeColumn = new QVBoxLayout(codeStep);
    codeColumn->setContentsMargins(0, 0, 0, 0);
    codeColumn->addWidget(makeWrappedLabel(QStringLiteral("Digite este código quando o conector pedir:"), codeStep));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(28);
    mono.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    mono.setWeight(QFont::DemiBold);
    // Made without a parent in the initialiser list, as codeStep did not exist yet; from here on
    // codeStep owns it.
    m_code->setParent(codeStep);
    m_code->setObjectName(QStringLiteral("activationCode"));
    m_code->setFont(mono);
    // Keeps QLabel from guessing the format: a code with characters that look like markup is shown
    // literally.
    m_code->setTextFormat(Qt::PlainText);
    m_code->setAlignment(Qt::AlignCenter);
    m_code->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    codeColumn->addWidget(m_code);
    codeColumn->addWidget(makeWrappedLabel(
        QString::fromUtf8("Vale por 1 hora e uma instalação só. Venceu? Clique em \"Ver código de instalação\" na "
                          "lista para gerar outro."),
        codeStep, "caption"));
    addStep(steps, 3, codeStep);
    addStep(steps, 4,
        makeWrappedLabel(QString::fromUtf8("Responda quais aparelhos ficam nesse computador. Quando terminar, o "
                                           "conector aparece aqui como Funcionando."),
            this));
    column->addLayout(steps);

    auto* help = makeTextButton(QStringLiteral("Passo a passo com imagens"), this);
    help->setIcon(themedIcon(u"help_outline", appColors().inkSoft));
    connect(help, &QPushButton::clicked, this, [this] { openLinkOrNotice(this, connectorHelpAddress()); });
    auto* copy = makeTextButton(QString::fromUtf8("Copiar código"), this);
    copy->setIcon(themedIcon(u"content_copy", appColors().inkSoft));
    connect(copy, &QPushButton::clicked, this, [this] {
        // Read from the label at the moment of the press, so the handler holds no second copy of
        // the code.
        if (copyToClipboard(m_code->text(), this))
            AppNotice::success(this, QString::fromUtf8("Código copiado."));
    });
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    actions->addWidget(help);
    actions->addWidget(copy);
    column->addLayout(actions);
    // The code is not kept once the dialog is gone.
    connect(this, &QDialog::finished, this, [this] { m_code->clear(); });
}

// Empty once the dialog has finished, as the label is cleared then.
QString ActivationDialog::codeText() const { return m_code->text(); }

QCoro::Task<> showActivationDialog(QWidget* context, QString connectorName, QString code)
{
    auto* dialog = new ActivationDialog(context, connectorName, code);
    // The dialog's result is not used, since it only shows text. The await serves to hold the
    // caller until the dialog is done, which is when the connectors page reads its lists again.
    QCoro::Task<std::optional<QVariant>> running = runAppDialog(dialog, QStringLiteral("device_activation"));
    co_await std::move(running);
}

} // namespace oravela

#include "moc_activation_dialog.cpp"
