// Arguments where the long double functions once missed by more than half a
// place (by up to 1e21 places for ln|Γ| at its negative zeros), each with
// its exact value as hi + lo: hi is the exactly rounded result, and every
// exact value here lies at least a twentieth of a place from a midpoint, so
// a result within half a place plus a little must be hi itself.
#include "tests/harness/harness.h"
#include <math.h>

namespace {

struct Case {
    const char *what;
    long double (*fn)(long double);
    long double x, hi, lo;
};

const Case kCases[] = {
    { "expm1l", expm1l, 0x85274645174f51a7p-62L, 0xe046daf956d36788p-61L, 0x84ec65a224635c4dp-127L },   // was 1.87 places off
    { "expm1l", expm1l, 0x8239f397510334c7p-62L, 0xd4d1e74ba20fc020p-61L, 0xf5f1196b85951cbbp-127L },   // was 1.76 places off
    { "expm1l", expm1l, 0xf82efe5cdb114d8ap-63L, 0xbe715bfb08b22486p-61L, 0xcdff81e6dd720ecbp-126L },   // was 1.60 places off
    { "tanl", tanl, 0xf941810ad2aa2555p-61L, 0xf6d06a5706b7c12fp-60L, -0xde48b3cedaa9c019p-127L },   // was 2.11 places off
    { "tanl", tanl, 0xa6dcbec36f162204p-61L, -0xe929346e15f28e5fp-63L, 0xd35510dc816b7faap-134L },   // was 1.99 places off
    { "tanl", tanl, 0xfd542c269650ef56p-61L, -0xff7d2fea37f0fb9bp-60L, 0xc717391257139fd2p-127L },   // was 1.90 places off
    { "sinhl", sinhl, 0x8d6a7c21fed0e7dbp-59L, 0xb555b8c96bc9d820p-39L, 0x93a947e74a66b8a3p-104L },   // was 1.29 places off
    { "sinhl", sinhl, -0xd773244250a806e9p-63L, -0xa64dad9e8d8dc3c9p-62L, 0xfa1ef4a652c6ac11p-128L },   // was 1.24 places off
    { "sinhl", sinhl, -0x8b3ab330465b416bp-60L, -0xbbef4f49f9013289p-52L, -0xd52caa92d486df47p-118L },   // was 1.21 places off
    { "coshl", coshl, -0x8e83c1ee069f86f8p-59L, 0xd007d981c7a68e71p-39L, -0xd016d643515d6859p-110L },   // was 0.99 places off
    { "coshl", coshl, 0x83b5f140e6390128p-62L, 0xfea6b048c276bcc4p-62L, -0xc21acbf713db0f74p-130L },   // was 0.95 places off
    { "coshl", coshl, 0xd33a2f8b506f413ep-60L, 0x84267509ad812d31p-45L, -0xd1868ec7f3c5ae1ap-113L },   // was 0.95 places off
    { "tanhl", tanhl, 0x9b78ccbcbbbfa320p-62L, 0xfc0e6f9e1ac813b8p-64L, -0xdf8d1bae2d3671b0p-129L },   // was 1.44 places off
    { "tanhl", tanhl, 0xef02218efb1e0635p-66L, 0xeac2b597a40717f7p-66L, -0xd45098a24f87122bp-131L },   // was 1.41 places off
    { "tanhl", tanhl, -0xdf4b1a585d9585adp-63L, -0xf0d49896d70eaed9p-64L, 0xb4badf9c17f1e53ep-129L },   // was 1.35 places off
    { "asinhl", asinhl, 0x80663ff140c4a0bdp-65L, 0xfe2e393c570cebf7p-66L, 0xac5fcc42d55f5722p-131L },   // was 1.66 places off
    { "asinhl", asinhl, -0xf2bb9ffdd06ca33bp-67L, -0xf22b0d9b3e2cbf34p-67L, -0xc15e5e52938d58dbp-132L },   // was 1.62 places off
    { "asinhl", asinhl, 0xfdfec9a06b044ca5p-68L, 0xfdd52ffacd06fc4fp-68L, -0xc9be90edcf890a2cp-133L },   // was 1.39 places off
    { "acoshl", acoshl, 0x8000fe17e206ce80p-63L, 0xff0b520ce591c236p-71L, 0xc2ae57552b56f309p-137L },   // was 1.81 places off
    { "acoshl", acoshl, 0x8000b6b00c0e8777p-63L, 0xd842420b94b2345fp-71L, 0xdd0afee6f74d865ap-137L },   // was 1.78 places off
    { "acoshl", acoshl, 0x80024e4cf15f0c63p-63L, 0xc25e1fdfa99b2db1p-70L, 0xde2d97d6387d6676p-136L },   // was 1.78 places off
    { "erfl", erfl, -0xbe2c39dcd410c966p-62L, -0xfffe44a5bca9897ep-64L, 0xded4e4fdf363b8d6p-137L },   // was 15.00 places off
    { "erfl", erfl, -0xbd339fee4640d542p-62L, -0xfffe18a88ab26fddp-64L, 0xe3c8c87964f4a682p-130L },   // was 12.22 places off
    { "erfl", erfl, 0xbbde2fa215fb1398p-62L, 0xfffdd570a5930d09p-64L, 0xb418f8d6e1dc6f9ap-131L },   // was 12.09 places off
    { "erfcl", erfcl, 0xb6a854f9b6c260dep-63L, 0xb281d927b79fea1cp-68L, 0xe9d2226d2dbd39c1p-134L },   // was 99.77 places off
    { "erfcl", erfcl, 0xb0025f27912c0699p-63L, 0xd43eb090d4fe3345p-68L, 0xa2acacacea261be2p-134L },   // was 90.84 places off
    { "erfcl", erfcl, 0xb6826d515871c957p-63L, 0xb334c2434f49693fp-68L, -0x801c6a2e2bb92804p-133L },   // was 65.25 places off
    { "lgammal", lgammal, -0x9d377213a65204b4p-62L, 0xcd3141ece77c2aa9p-74L, 0xf1b974afbd4aa730p-140L },   // was 37545.24 places off
    { "lgammal", lgammal, -0x9cb0a8b8d26183fcp-62L, 0xdf2faa157d22e098p-70L, -0x9e3809445b3f69f2p-135L },   // was 1431.69 places off
    { "lgammal", lgammal, -0x9902011b245f015bp-62L, 0xfaa27e40b682c42dp-67L, -0xf4345653730e2b9ap-134L },   // was 476.88 places off
    { "tgammal", tgammal, -0xf62b5088f8652f2dp-60L, 0xf9dfb079ab293ec9p-104L, -0xa0601f82a3eed0b3p-169L },   // was 43.31 places off
    { "tgammal", tgammal, -0xf643b1b372e3b85dp-60L, 0xf41f10dfd2026f20p-104L, -0xbcf6b3a94dac3a67p-170L },   // was 43.18 places off
    { "tgammal", tgammal, -0xf1603a3d3b7e7447p-60L, 0xfa28295b29c7461ep-101L, 0xb2fbfc61dc89a250p-167L },   // was 43.17 places off
    { "log1pl", log1pl, -0xb19fe93f301095f1p-65L, -0xda2499099b843dffp-65L, 0x89e993fbb19d005ap-130L },   // was 1.27 places off
    { "log1pl", log1pl, -0xc3e969676bfd639dp-65L, -0xf6f072bf71aec82dp-65L, 0x9cc3e8f29471983cp-131L },   // was 1.15 places off
    { "log1pl", log1pl, -0xb213c84158ed62d9p-65L, -0xdad62433950df109p-65L, 0x8ec94c84e3e9d48bp-131L },   // was 1.14 places off
    { "atanhl", atanhl, 0xa60dd1c554a25215p-64L, 0xc5e0d28b220cac4ap-64L, -0xab5d23f9530e889ep-129L },   // was 1.33 places off
    { "atanhl", atanhl, 0xa163781083b33d21p-64L, 0xbdfb8bb878f5824ep-64L, -0xa438d7f1e1c4ae48p-129L },   // was 1.32 places off
    { "atanhl", atanhl, -0xa5b12d690aad5096p-64L, -0xc54124530cd850d3p-64L, 0xf78e33ad3d704d97p-131L },   // was 1.12 places off
    { "lgammal", lgammal, -0xafda0850dec8065ep-62L, -0xc222c84bcdc1771fp-126L, -0xe8ce2ecc3a8d54bap-192L },   // was 1.24e+20 places off
    { "lgammal", lgammal, -0x9d3fe4b007c360abp-62L, -0xeaf4ee6888185dd0p-131L, -0x8ecffc3ee9e93e1dp-196L },   // was 4.12e+21 places off
    { "lgammal", lgammal, -0xc9306de4f2cd7beep-62L, 0xb9389592472176e3p-125L, 0x8bc00d2eb3aa9c11p-190L },   // was 1.1e+20 places off
    { "lgammal", lgammal, -0xc00b592c4bf984fdp-61L, -0xeec838f73a6a231ap-95L, -0x86b9a07329653e79p-161L },   // was 2.05e+10 places off
    { "lgammal", lgammal, -0xaffffff9466e9f1bp-60L, -0x828300f9cbbc503bp-100L, 0xcb8c6b05f6fa89e6p-165L },   // was 1.07e+12 places off
    { "lgammal", lgammal, -0xf0000000000d6c79p-60L, 0x8ef1fcb5276582c1p-72L, 0xb997f97cc2c2d183p-137L },   // was 7.49e+03 places off
    { "sinl", sinl, -0xfd7ecd00573d6340p-62L, 0xbb0bcbc1c5ae1d8dp-64L, -0x92f669fdd17d2a72p-136L },   // was 1.00 places off
    { "sinl", sinl, 0x94e6b5b88a2665afp-62L, 0xba4cbaeacdc2561ap-64L, 0xacc5da5a5d149289p-132L },   // was 0.96 places off
    { "cosl", cosl, -0xfe50551de17edc5dp-61L, -0xbed9f68207e17122p-67L, -0xc39a6df2a4292631p-136L },   // was 0.98 places off
    { "cosl", cosl, -0x909f28cee355a0ddp-61L, -0xc45e141fe5845f59p-66L, 0xebb58e6582237effp-134L },   // was 0.94 places off
    { "exp2l", exp2l, 0x9c5d5addacc3090ap-59L, 0xbad4849ce831094fp-44L, 0xf934a439bbdaafabp-110L },   // was 0.76 places off
    { "exp2l", exp2l, 0xe64f49b565e0e82dp-58L, 0xbf0006d08188a34dp-6L, -0xffb09e308ea46e37p-72L },   // was 0.75 places off
    { "logl", logl, 0xe37ee2bee658f6cdp-156L, -0xff8ce397eeb31abfp-58L, -0x93a84ebbc82c5ca6p-124L },   // was 0.86 places off
    { "logl", logl, 0x85901c7ad52272e2p-144L, -0xe068d61144c3c077p-58L, -0xb3bcc35c3e235a95p-124L },   // was 0.82 places off
    { "log2l", log2l, 0x808856089d8e9842p-78L, -0xefe776ef0a171e1dp-60L, -0xe18db78486f5dbc5p-125L },   // was 0.56 places off
    { "log2l", log2l, 0xad41b599889ad0eap-41L, 0xb37e7fc5beb41f39p-59L, 0xe3babb96984756c2p-124L },   // was 0.56 places off
    { "asinl", asinl, -0xf1332e8244f2ae6dp-65L, -0xfb26c54cfae9caf1p-65L, 0x903b4dd896342936p-132L },   // was 0.93 places off
    { "asinl", asinl, 0xf548f482206b0105p-65L, 0xffcb3ca4156d6abdp-65L, -0xbf36a0f607200d06p-132L },   // was 0.91 places off
    { "acosl", acosl, 0xf5f6b6fd497b1e43p-64L, 0x8fd717f8b26d1719p-65L, -0xa33ada41b05aca1dp-132L },   // was 0.92 places off
    { "acosl", acosl, 0xe81f995f16f27b30p-64L, 0xdee3307cbd0e4f81p-65L, -0xf13aaf88326efad1p-132L },   // was 0.88 places off
    { "atanl", atanl, -0xbb62c5249a605257p-63L, -0xf8b530fcf1aa9e91p-64L, 0xe4136d9af3534c85p-129L },   // was 0.55 places off
};

TEST(the_long_double_functions_round_these_arguments_correctly) {
    for (const Case &c : kCases) {
        vxh::SetCase(c.what, (long)(&c - kCases));
        volatile long double x = c.x;
        long double r = c.fn(x);
        EXPECT_TRUE(r == c.hi);
    }
}

} // namespace
