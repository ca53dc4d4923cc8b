// Stars on the win panel by the margin of what was delivered over the target.
#include <gtest/gtest.h>

#include "app/ui/EndPanelScore.h"

TEST(EndPanelScore, StarsGoByTheMarginOverTheTarget) {
    EndPanelScore score;  // marks at 1.1 and 1.2 of the target
    struct Case {
        int delivered, target, stars;
    };
    for (const Case c : {Case{184, 185, 0}, Case{185, 185, 1}, Case{109, 100, 1}, Case{110, 100, 2},
                         Case{221, 185, 2}, Case{222, 185, 3}, Case{1000, 185, 3}, Case{5, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.delivered << " of " << c.target);
        EXPECT_EQ(score.StarsFor(c.delivered, c.target), c.stars);
    }
    EXPECT_EQ(EndPanelScore::CountText(160, 185), "160 / 185");
}
