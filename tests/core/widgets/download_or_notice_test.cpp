#include "core/service_files/downloads_folder.h"
#include "core/storage/system_file_opener.h"
#include "core/widgets/notices/download_or_notice.h"

#include "recording_desktop.h"
#include "screen_fixture.h"
#include "unwritable_folder.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QDir>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace oravela::tests {

namespace {

class DownloadOrNoticeTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        scope().overrideWithValue(systemFileOpenerProvider, static_cast<SystemFileOpener&>(opener));
        scope().overrideWith<DownloadsFolder>(
            downloadsFolderProvider, [this](ProviderScope&) { return std::make_unique<DownloadsFolder>(folder); });
        ScreenTest::SetUp();
        page = show(new QLabel(QStringLiteral("Relatórios")));
    }

    QStringList savedFiles() const { return QDir(folder).entryList(QDir::Files); }

    QTemporaryDir root;
    QString folder = QDir(root.path()).filePath(QStringLiteral("Downloads"));
    RecordingFileOpener opener;
    QWidget* page = nullptr;
};

} // namespace

TEST_F(DownloadOrNoticeTest, EachOutcomeIsToldOnceWithWhereTheFileIs)
{
    const QByteArray csv("nome;valor\nAna;10\n");
    const DownloadToSave sheet { .name = QStringLiteral("vendas"),
        .extension = QStringLiteral(".csv"),
        .success = QStringLiteral("Planilha baixada.") };

    // Written and opened: the success alone.
    EXPECT_EQ(saveDownloadOrNotice(page, csv, sheet), QDir(folder).filePath(QStringLiteral("vendas.csv")));
    EXPECT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(notices(), QStringList { QStringLiteral("Planilha baixada.") });
    EXPECT_EQ(noticeTypeOf(window(), QStringLiteral("Planilha baixada.")), AppNoticeType::success);

    // Written but nothing opened it: where it is, as a warning, and no success.
    opener.opens = false;
    const QString second = QDir(folder).filePath(QStringLiteral("vendas (2).csv"));
    EXPECT_EQ(saveDownloadOrNotice(page, csv, sheet), second);
    const QString notOpened
        = QStringLiteral("Arquivo salvo em %1, mas não foi possível abri-lo.").arg(QDir::toNativeSeparators(second));
    EXPECT_EQ(notices(), (QStringList { QStringLiteral("Planilha baixada."), notOpened }));
    EXPECT_EQ(noticeTypeOf(window(), notOpened), AppNoticeType::warning);
    EXPECT_EQ(savedFiles().size(), 2) << "the file stays where it was said to be";

    // A file that is not to be opened is only saved.
    const DownloadToSave kept { .name = QStringLiteral("lista"),
        .extension = QStringLiteral(".csv"),
        .success = QStringLiteral("Lista salva em Downloads."),
        .open = false };
    EXPECT_TRUE(saveDownloadOrNotice(page, csv, kept).has_value());
    EXPECT_EQ(opener.opened.size(), 2);
    EXPECT_EQ(notices().last(), QStringLiteral("Lista salva em Downloads."));

    // Where opening is the point, a file that did not open is an error in the screen's words, then where it is.
    const DownloadToSave viewed { .name = QStringLiteral("vendas"),
        .extension = QStringLiteral(".csv"),
        .notOpened = QStringLiteral("Não foi possível abrir a planilha.") };
    const QString third = QDir(folder).filePath(QStringLiteral("vendas (3).csv"));
    EXPECT_EQ(saveDownloadOrNotice(page, csv, viewed), third);
    const QString unopened = QStringLiteral("Não foi possível abrir a planilha. Arquivo salvo em %1.")
                                 .arg(QDir::toNativeSeparators(third));
    EXPECT_EQ(notices().last(), unopened);
    EXPECT_EQ(noticeTypeOf(window(), unopened), AppNoticeType::error);
}

TEST_F(DownloadOrNoticeTest, AFolderThatCannotBeWrittenIsNamedInAnErrorAndNothingIsOpened)
{
    folder = unwritableFolderIn(root.path());
    const DownloadToSave sheet { .name = QStringLiteral("vendas"),
        .extension = QStringLiteral(".csv"),
        .success = QStringLiteral("Planilha baixada.") };
    EXPECT_EQ(saveDownloadOrNotice(page, QByteArray("a;b\n"), sheet), std::nullopt);
    const QString failure
        = QStringLiteral("Não foi possível salvar o arquivo em %1.").arg(QDir::toNativeSeparators(folder));
    EXPECT_EQ(notices(), QStringList { failure });
    EXPECT_EQ(noticeTypeOf(window(), failure), AppNoticeType::error);
    EXPECT_TRUE(opener.opened.isEmpty());

    // A screen that names its action puts it before the reason.
    const DownloadToSave named { .name = QStringLiteral("dre"),
        .extension = QStringLiteral(".csv"),
        .failureContext = QStringLiteral("Não foi possível exportar o DRE") };
    EXPECT_EQ(saveDownloadOrNotice(page, QByteArray("a;b\n"), named), std::nullopt);
    EXPECT_EQ(notices().last(), QStringLiteral("Não foi possível exportar o DRE: ") + failure);
}

} // namespace oravela::tests
