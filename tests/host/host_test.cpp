// The host program: it starts app.so from its data folder and runs until closed; without app.so it ends
// with 1.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The build folder comes from ctest's environment, not from a compiled-in path, so the compiled test is
// the same in every clone and the compiler cache can share it.
QString hostPath() { return QDir(qEnvironmentVariable("ORAVELA_BINARY_DIR")).filePath(QStringLiteral("Oravela")); }

QProcessEnvironment offscreen()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

// Offscreen, with its data folders in `home` so no run touches the user's preferences.
QProcessEnvironment isolated(const QTemporaryDir& home)
{
    QProcessEnvironment environment = offscreen();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    return environment;
}

const QStringList hookSwitches {
    QStringLiteral("--veloapp-install"),
    QStringLiteral("--veloapp-updated"),
    QStringLiteral("--veloapp-obsolete"),
    QStringLiteral("--veloapp-uninstall"),
    QStringLiteral("--squirrel-install"),
    QStringLiteral("--squirrel-updated"),
    QStringLiteral("--squirrel-obsolete"),
    QStringLiteral("--squirrel-uninstall"),
    QStringLiteral("--squirrel-firstrun"),
};

} // namespace

TEST(Host, StartsWithAnyArgumentAndStaysUpUntilClosed)
{
    QProcess host;
    host.setProcessEnvironment(offscreen());
    host.start(hostPath(), { QStringLiteral("--any-arg") });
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
    ASSERT_TRUE(host.waitForFinished(60000));
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(host.exitCode(), 1);
}

TEST(Host, InstallerSwitchEndsWithZeroInAnyPosition)
{
    QTemporaryDir home;
    // Each switch once, in turn first, among others and last.
    for (int i = 0; i < hookSwitches.size(); ++i) {
        QStringList arguments { QStringLiteral("--x"), QStringLiteral("y") };
        arguments.insert(i % 3, hookSwitches[i]);
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        QProcess host;
        host.setProcessEnvironment(isolated(home));
        host.start(hostPath(), arguments);
        ASSERT_TRUE(host.waitForFinished(60000));
        EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(host.exitCode(), 0);
    }
    // Nothing was written: no preferences, no data folder.
    EXPECT_FALSE(QDir(home.filePath(QStringLiteral("data"))).exists());
}

TEST(Host, SwitchInOtherCaseOrWithValueStartsNormally)
{
    QTemporaryDir home;
    QProcess host;
    host.setProcessEnvironment(isolated(home));
    host.start(hostPath(),
        { QStringLiteral("--SQUIRREL-FIRSTRUN"), QStringLiteral("--squirrel-firstrun=1"),
            QStringLiteral("--veloapp-install=") });
    ASSERT_TRUE(host.waitForStarted());
    EXPECT_FALSE(host.waitForFinished(1500)) << host.readAllStandardError().toStdString();
    host.terminate();
    host.waitForFinished(5000);
}

TEST(Host, QuitsAfterTheFirstLoginFrameWhenAsked)
{
    QTemporaryDir home;
    QProcessEnvironment environment = isolated(home);
    environment.insert(QStringLiteral("ORAVELA_QUIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));
    QProcess host;
    host.setProcessEnvironment(environment);
    host.start(hostPath(), {});
    ASSERT_TRUE(host.waitForFinished(60000));
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
    // The moment the start-up measurement reads.
    EXPECT_TRUE(host.readAllStandardOutput().startsWith("first-frame-ns ")) << "no first frame reported";
}
