>nothing here
