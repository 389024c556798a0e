// The Qt tests' entry: an application object with the table's images, and the backend's own
// start-up and clean-up around the test run.
#include "platform.h"
#include "tableimages.h"
#include "winapp.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests, at build time, needs no display.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    CWinApp app(nullptr, nullptr, &TableImageSource(), "qt_tests");
    if (!CPlatform::Startup())
        return 1;
    const int nResult = RUN_ALL_TESTS();
    CPlatform::Shutdown();
    return nResult;
}
