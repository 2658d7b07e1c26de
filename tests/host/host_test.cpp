// The host program: it starts app.so from its data folder and runs until closed; without app.so it ends
// with 1.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString hostPath()
{
    return QDir(QStringLiteral(ORAVELA_BINARY_DIR)).filePath(QStringLiteral("Oravela"));
}

QProcessEnvironment offscreen()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

} // namespace

TEST(Host, StartsWithAnyArgumentAndStaysUpUntilClosed)
{
    QProcess host;
    host.setProcessEnvironment(offscreen());
    host.start(hostPath(), {QStringLiteral("--any-arg")});
    ASSERT_TRUE(host.waitForStarted());
    EXPECT_FALSE(host.waitForFinished(2000)) << host.readAllStandardError().toStdString();
    host.terminate();
    host.waitForFinished(5000);
}

TEST(Host, EndsWithOneWhenAppLibraryIsMissing)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString copy = folder.filePath(QStringLiteral("Oravela"));
    ASSERT_TRUE(QFile::copy(hostPath(), copy));
    QFile::setPermissions(copy, QFile::permissions(hostPath()));
    QProcess host;
    host.setProcessEnvironment(offscreen());
    host.start(copy, {});
    ASSERT_TRUE(host.waitForFinished(20000));
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(host.exitCode(), 1);
}
