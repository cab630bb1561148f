/*
 * Tests RefineOnY, which improves the parameters of a nonlinear model on the plain y values from a
 * given start. The first test makes repeatable noisy data, takes the start from a fit of ln |y|,
 * refines with and without sigmas, and compares parameters and standard errors with those of
 * SolveWithGsl, which solves the same problem through the Residuals and Jacobian callbacks. The
 * second test adds rows with unusable sigmas and expects the result to stay as it was.
 */
#include "analysis/RefineOnY.h"

#include <gtest/gtest.h>

#include <gsl/gsl_blas.h>
#include <gsl/gsl_matrix.h>
#include <gsl/gsl_multifit_nlinear.h>
#include <gsl/gsl_vector.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/FitStatistics.h"

namespace {

// Noisy data of a model: y = model(x) + noise, the noise a fixed pseudo-random sequence of
// amplitude noise; some y exactly 0 and some below 0 where the model is small.
struct Data {
    std::vector<double> x;
    std::vector<double> y;
    std::vector<double> sigma;  // 0.5 ... 1.5 noise
};

Data MakeData(FitModel model, const std::vector<double>& p, double low, double high, int count, double noise)
{
    Data data;
    for (int i = 0; i < count; ++i) {
        // Evenly spaced with both ends included, so count has to be at least 2: 0 to 4 with 101
        // points gives steps of 0.04.
        const double x = low + (high - low) * i / (count - 1);
        const double r = std::sin(12.9898 * i + 4.1) * 43758.5453;
        // Subtracting the floor leaves a fraction from 0 up to 1 for negative r too: -3.25 gives
        // 0.75, and so a unit of 0.5.
        const double unit = 2.0 * (r - std::floor(r)) - 1.0;  // -1 ... 1
        double y = ModelAt(model, p, x) + noise * unit;
        // Hits i = 5, 22, 39 and so on, six of 101 points. These zeros have no logarithm, so the
        // start cannot be found without a substitute for them.
        if (i % 17 == 5)
            y = 0.0;
        data.x.push_back(x);
        data.y.push_back(y);
        data.sigma.push_back(noise * (1.0 + 0.5 * std::sin(0.37 * i)));
    }
    return data;
}

// The same problem solved by GSL's trust-region Levenberg-Marquardt, with its covariance.
struct GslSolution {
    std::vector<double> parameters;
    std::vector<double> errors;
};

// Handed to the callbacks as an untyped pointer. It does not own the data, so both have to outlive
// the solver run.
struct GslProblem {
    FitModel model;
    const Data* data;
};

// Residuals are model minus data and carry no weights, because GSL applies the weights itself when
// they are given at initialisation.
int Residuals(const gsl_vector* p, void* context, gsl_vector* f)
{
    const auto& problem = *static_cast<const GslProblem*>(context);
    const std::vector<double> q(p->data, p->data + p->size);
    for (size_t i = 0; i < problem.data->x.size(); ++i)
        gsl_vector_set(f, i, ModelAt(problem.model, q, problem.data->x[i]) - problem.data->y[i]);
    return GSL_SUCCESS;
}

int Jacobian(const gsl_vector* p, void* context, gsl_matrix* j)
{
    const auto& problem = *static_cast<const GslProblem*>(context);
    const std::vector<double> q(p->data, p->data + p->size);
    std::vector<double> gradient(q.size());
    for (size_t i = 0; i < problem.data->x.size(); ++i) {
        // This overload also fills gradient, with one derivative per parameter. As the data are
        // constant, the derivatives of the model are those of the residuals, with the same sign.
        ModelAt(problem.model, q, problem.data->x[i], gradient);
        for (size_t k = 0; k < q.size(); ++k)
            gsl_matrix_set(j, i, k, gradient[k]);
    }
    return GSL_SUCCESS;
}

GslSolution SolveWithGsl(FitModel model, const std::vector<double>& start, const Data& data, bool weighted)
{
    const size_t n = data.x.size();
    const size_t k = start.size();
    GslProblem problem{model, &data};
    // Zeroing the structure leaves the optional second-derivative callback null.
    gsl_multifit_nlinear_fdf fdf{};
    fdf.f = Residuals;
    fdf.df = Jacobian;
    fdf.n = n;
    fdf.p = k;
    fdf.params = &problem;
    gsl_multifit_nlinear_parameters parameters = gsl_multifit_nlinear_default_parameters();
    gsl_multifit_nlinear_workspace* work =
        gsl_multifit_nlinear_alloc(gsl_multifit_nlinear_trust, &parameters, n, k);
    gsl_vector_const_view x0 = gsl_vector_const_view_array(start.data(), k);
    // Weights are inverse variances: a sigma of 0.5 weighs 4. They are computed in both cases but
    // passed on only for a weighted fit.
    std::vector<double> weights(n);
    for (size_t i = 0; i < n; ++i)
        weights[i] = 1.0 / (data.sigma[i] * data.sigma[i]);
    gsl_vector_view w = gsl_vector_view_array(weights.data(), n);
    if (weighted)
        gsl_multifit_nlinear_winit(&x0.vector, &w.vector, &fdf, work);
    else
        gsl_multifit_nlinear_init(&x0.vector, &fdf, work);
    int info = 0;
    // The tolerances lie far below the 1e-6 of the later comparison, so that stopping early here
    // does not show up as a disagreement.
    EXPECT_EQ(gsl_multifit_nlinear_driver(500, 1e-15, 1e-15, 1e-15, nullptr, nullptr, &info, work), GSL_SUCCESS);
    gsl_matrix* covariance = gsl_matrix_alloc(k, k);
    gsl_multifit_nlinear_covar(gsl_multifit_nlinear_jac(work), 0.0, covariance);
    double chiSquare = 0.0;
    gsl_blas_ddot(gsl_multifit_nlinear_residual(work), gsl_multifit_nlinear_residual(work), &chiSquare);
    // Given sigmas are taken as absolute, so the covariance stands as it is. Without them the
    // noise variance is estimated from the residuals, with 101 - 3 = 98 as the divisor for three
    // parameters.
    const double scale = weighted ? 1.0 : chiSquare / double(n - k);
    GslSolution solution;
    // Position and covariance belong to GSL's allocations, so the values are copied out before
    // these are freed.
    for (size_t j = 0; j < k; ++j) {
        solution.parameters.push_back(gsl_vector_get(gsl_multifit_nlinear_position(work), j));
        solution.errors.push_back(std::sqrt(scale * gsl_matrix_get(covariance, j, j)));
    }
    gsl_matrix_free(covariance);
    gsl_multifit_nlinear_free(work);
    return solution;
}

void ExpectSixDigits(double value, double expected, const std::string& what)
{
    // The bound is purely relative, so an expected 0 would demand an exact match.
    EXPECT_NEAR(value, expected, 1e-6 * std::fabs(expected)) << what;
}

TEST(RefineOnYTest, AgreesWithAnIndependentSolverOnNoisyData)
{
    struct Case {
        const char* what;
        FitModel model;
        std::vector<double> truth;
        double low, high, noise;
    };
    const Case cases[] = {
        {"power", FitModel::Power, {2.5, 1.3}, 0.5, 10.0, 1.0},
        {"exponential", FitModel::Exponential, {1.5, 0.7}, 0.0, 4.0, 0.8},
        {"Gaussian", FitModel::Gaussian, {3.0, 0.8, 1.0}, -3.0, 5.0, 0.3},
    };
    for (const Case& c : cases) {
        const Data data = MakeData(c.model, c.truth, c.low, c.high, 101, c.noise);
        // The start: the fit of ln |y| (a 0 taken as 1e-3), as the fit command leaves it for
        // data below 0 once the person agreed to absolute values.
        std::vector<double> u = data.x;
        // A power law is a straight line only when x is logarithmic as well; the other two models
        // keep x as it is.
        if (c.model == FitModel::Power)
            Logarithmise(u, 1e-3);
        // A copy, because the refinement and the GSL solution both need the untransformed y.
        std::vector<double> lnY = data.y;
        Logarithmise(lnY, 1e-3);
        const std::vector<double> start = FitModelTo(c.model, 0, u, lnY).value().parameters;
        for (const bool weighted : {false, true}) {
            const std::string what = std::string(c.what) + (weighted ? " weighted" : "");
            const Refinement refined =
                RefineOnY(c.model, start, data.x, data.y, weighted ? data.sigma : std::vector<double>());
            ASSERT_EQ(refined.status, Refinement::Status::Converged) << what;
            ModelFit fit{c.model, {}, refined.parameters, refined.fit};
            const FitStatistics statistics = StatisticsOf(fit, weighted);
            // The points with y = 0 count too: 99 degrees for two parameters, 98 for the Gaussian.
            EXPECT_EQ(statistics.degreesOfFreedom, 101 - int64_t(c.truth.size())) << what;
            const GslSolution gsl = SolveWithGsl(c.model, start, data, weighted);
            for (size_t j = 0; j < c.truth.size(); ++j) {
                // A loose bound of 20 percent, 0.14 for a truth of 0.7, that would catch both
                // solvers agreeing on a wrong minimum.
                EXPECT_NEAR(refined.parameters[j], c.truth[j], 0.2 * std::fabs(c.truth[j]))
                    << what << " near the truth";
                ExpectSixDigits(refined.parameters[j], gsl.parameters[j], what + " parameter " + std::to_string(j));
                ExpectSixDigits(statistics.standardErrors[j], gsl.errors[j], what + " error " + std::to_string(j));
            }
        }
    }
}

TEST(RefineOnYTest, RowsWithoutAUsableSigmaAreLeftOut)
{
    const Data data = MakeData(FitModel::Exponential, {1.5, 0.7}, 0.0, 4.0, 41, 0.5);
    Data spoiled = data;
    // The added rows lie inside the x range but far off the curve, so using either of them would
    // visibly move the fit.
    spoiled.x.push_back(2.0);
    spoiled.y.push_back(1e6);
    spoiled.sigma.push_back(0.0);
    spoiled.x.push_back(2.5);
    spoiled.y.push_back(-1e6);
    spoiled.sigma.push_back(NAN);
    const std::vector<double> start{1.2, 0.8};
    const Refinement clean = RefineOnY(FitModel::Exponential, start, data.x, data.y, data.sigma);
    const Refinement left = RefineOnY(FitModel::Exponential, start, spoiled.x, spoiled.y, spoiled.sigma);
    ASSERT_EQ(left.status, Refinement::Status::Converged);
    // 43 rows go in, and the two with a sigma of 0 or NaN must not be counted.
    EXPECT_EQ(left.fit.pointCount, 41);
    for (size_t j = 0; j < 2; ++j)
        EXPECT_NEAR(left.parameters[j], clean.parameters[j], 1e-12 * std::fabs(clean.parameters[j]));
}

}
