/*
 * Runs every Google Test under a QApplication on the offscreen platform unless another one is set,
 * with the C numeric locale, and reports a run that only skipped with exit code 77.
 */
#include <QApplication>
#include <gtest/gtest.h>

#include <clocale>

namespace {
// CTest shows a test file whose every test skipped itself as skipped (SKIP_RETURN_CODE).
constexpr int all_skipped_exit_code = 77;
}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // Numbers then parse and print with a dot, whatever the machine's locale.
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    const ::testing::UnitTest& run = *::testing::UnitTest::GetInstance();
    // Only when nothing failed, at least one test skipped and none passed.
    if (result == 0 && run.skipped_test_count() > 0 && run.successful_test_count() == 0)
        return all_skipped_exit_code;
    return result;
}
