x = = 1
]] [==[ unfinished